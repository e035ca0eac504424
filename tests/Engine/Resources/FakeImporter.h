#pragma once
// A resource type and importer for the manager's tests: no GPU, no sound device. Every import and every
// deletion is counted, so the tests see exactly when a file is read and when an object goes.
#include "Engine/Resources/KROResourceImporter.h"
#include "Engine/Resources/KROResourceManager.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace KROTest
{

class FakeThing : public KRO::IBase
{
    KRO_RTTI(FakeThing, KRO::IBase)
  public:
    ~FakeThing() override { ++sDeleted; }
    std::string mText; // the file's content at import
    static inline int sDeleted = 0;
};

// A class without type operations of its own: it reports IBase's record, as fonts do.
class PlainThing : public KRO::IBase
{
};

struct ImportCounts
{
    static inline int sImports = 0;
    static inline std::map<std::string, int> sByPath; // import path -> imports
    static void Reset()
    {
        sImports = 0;
        sByPath.clear();
        FakeThing::sDeleted = 0;
    }
};

class FakeImporter : public KRO::TResourceImporter<FakeThing>
{
    KRO_RTTI(FakeImporter, KRO::IResourceImporter)
  public:
    // With `yieldsNothing` every import fails (no wrapper), as a graphics importer does without its object.
    explicit FakeImporter(bool yieldsNothing = false) : mbYieldsNothing(yieldsNothing) {}
    ~FakeImporter() override { ++sDestroyed; }
    KRO::IResource* Import(const char* path) override
    {
        ++ImportCounts::sImports;
        ++ImportCounts::sByPath[path];
        if (mbYieldsNothing)
            return nullptr;
        auto* thing = new FakeThing();
        std::string native = path;
        for (char& c : native)
            if (c == '\\')
                c = '/';
        std::ifstream in(native, std::ios::binary);
        thing->mText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return Wrap(thing);
    }
    bool mbYieldsNothing;
    static inline int sDestroyed = 0;
};

class PlainImporter : public KRO::TResourceImporter<PlainThing>
{
    KRO_RTTI(PlainImporter, KRO::IResourceImporter)
  public:
    KRO::IResource* Import(const char*) override { return Wrap(new PlainThing()); }
};

} // namespace KROTest
