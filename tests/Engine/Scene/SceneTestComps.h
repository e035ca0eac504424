#pragma once
// Small components for the scene tests: one that writes every lifecycle call into a shared log, and a
// little class family for exact and derived lookups.
#include "Engine/Scene/KROComponent.h"
#include "Engine/Scene/KROGameObject.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KROTest
{

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class RecorderComp : public KRO::IComp
{
    KRO_RTTI(RecorderComp, KRO::IComp)
  public:
    ~RecorderComp() override { Note("delete"); }
    void Initialize() override { Note("Initialize"); }
    void Shutdown() override { Note("Shutdown"); }
    void OnCreate() override
    {
        Note("OnCreate");
        if (mOnCreate)
            mOnCreate(*this);
    }
    void LateInitialize() override { Note("LateInitialize"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool SetEnabled(bool enabled) override
    {
        Note(enabled ? "SetEnabled(true)" : "SetEnabled(false)");
        return IComp::SetEnabled(enabled);
    }
    void FromJson(const KRO::json& j) override
    {
        if (auto it = j.find("Label"); it != j.end())
            mLabel = it->get<std::string>();
    }
    void ToJson(KRO::json& j) const override { j["Label"] = mLabel; }

    void Note(const char* what) const { Log().push_back(mLabel + "." + what); }

    std::string mLabel = "?";
    std::function<void(RecorderComp&)> mOnCreate; // extra work during OnCreate
};

class FighterLike : public KRO::IComp
{
    KRO_RTTI(FighterLike, KRO::IComp)
};

class CatLike : public FighterLike
{
    KRO_RTTI(CatLike, FighterLike)
};

// Not a component, for the check that only components join a component list.
class NotAComp : public KRO::IBase
{
    KRO_RTTI(NotAComp, KRO::IBase)
  public:
    ~NotAComp() override { ++sDestroyed; }
    static inline int sDestroyed = 0;
};

inline RecorderComp* AddRecorder(KRO::GameObject& object, const std::string& label)
{
    RecorderComp* comp = object.AddComp<RecorderComp>();
    comp->mLabel = label;
    return comp;
}

} // namespace KROTest
