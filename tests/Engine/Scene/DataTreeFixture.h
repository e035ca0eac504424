#pragma once
// A fresh working folder per test with its own small data/ tree, for everything that reads data files by
// their game paths ("data\Scenes\...", "data\Languages\..."). The test runs inside the folder; the settings
// go to a folder of its own (XDG_DATA_HOME); message boxes and reports are recorded (EngineReset), boxes never
// shown; every singleton is deleted before and after, so no test sees another's systems.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Scene/KROComponent.h"
#include "Engine/Scene/KROGameObject.h"
#include "Support/EngineTest.h"
#include "Support/ScratchFolder.h"
#include "Support/WavFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace KROTest
{

class DataTreeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("kro_scene");
        ASSERT_FALSE(mRoot.empty());
        mOldCwd = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
        mXdg.Set(mRoot + "/userdata");
        mEngine.Begin();
        Log().clear();
    }

    void TearDown() override
    {
        mEngine.End();
        mXdg.Restore();
        std::filesystem::current_path(mOldCwd);
        RemoveScratchFolder(mRoot);
    }

  public:
    // Files are named relative to the working folder, with '/' or '\' ("data\Scenes\A.json").
    static std::string Native(std::string path)
    {
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        const std::filesystem::path native = Native(path);
        if (native.has_parent_path())
            std::filesystem::create_directories(native.parent_path());
        std::ofstream out(native, std::ios::binary);
        out << text;
    }
    static void WriteJson(const std::string& path, const nlohmann::json& doc) { WriteFile(path, doc.dump(4)); }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(Native(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(Native(path)); }
    static void MakeFolder(const std::string& path) { std::filesystem::create_directories(Native(path)); }

    // A mono 16-bit PCM WAV file of `frames` frames, every sample `value` (-1..1).
    static void WriteWav(const std::string& path, int rate, int frames, float value)
    {
        WriteWavFile(Native(path), rate, 1, std::vector<int16_t>(frames, int16_t(value * 32767.0f)));
    }

    // A shared journal the test components write into.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }

    std::string mRoot;
    std::filesystem::path mOldCwd;
    XdgDataHomeOverride mXdg;
    EngineReset mEngine;
};

// A component that writes its lifecycle calls, prefixed by its "Label", into the journal; its block is
// {"Label": string, "Number": number}.
class JournalComp : public KRO::IComp
{
    KRO_RTTI(JournalComp, KRO::IComp)
  public:
    ~JournalComp() override
    {
        Note("delete");
        ++sDeleted;
    }
    void FromJson(const KRO::json& j) override
    {
        if (auto it = j.find("Label"); it != j.end())
            mLabel = it->get<std::string>();
        if (auto it = j.find("Number"); it != j.end())
            mNumber = it->get<double>();
        Note(mOwner && mOwner->mParent ? "FromJson(attached)" : "FromJson(detached)");
    }
    void ToJson(KRO::json& j) const override
    {
        j["Label"] = mLabel;
        j["Number"] = mNumber;
    }
    void OnCreate() override
    {
        Note("OnCreate");
        if (mOnCreate)
            mOnCreate(*this);
    }
    void Initialize() override { Note("Initialize"); }
    void LateInitialize() override
    {
        Note("LateInitialize");
        if (mOnLate)
            mOnLate(*this);
    }
    void OnDestroy() override
    {
        Note("OnDestroy");
        if (mOnDestroy)
            mOnDestroy(*this);
    }
    void Shutdown() override { Note("Shutdown"); }

    void Note(const char* what) const { DataTreeTest::Log().push_back(mLabel + "." + what); }

    std::string mLabel = "?";
    double mNumber = 0.0;
    std::function<void(JournalComp&)> mOnCreate;
    std::function<void(JournalComp&)> mOnLate;
    std::function<void(JournalComp&)> mOnDestroy;
    static inline int sDeleted = 0;
};

// How many journal lines equal `line`.
inline int CountLog(const std::string& line)
{
    int n = 0;
    for (const std::string& entry : DataTreeTest::Log())
        n += entry == line;
    return n;
}

// Registers the component types the fixture's scene files use.
inline void RegisterFixtureTypes()
{
    KRO::GetInstance<KRO::Factory>()->Register<JournalComp>();
}

} // namespace KROTest
