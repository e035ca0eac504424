#include "Engine/Resources/KROResourceManager.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <vector>

namespace KRO
{

namespace
{
// Whatever a file makes an importer throw (a damaged file asking for more memory than there is, a number the
// loader cannot hold) is that file's failure alone: reported with it, and the game goes on without it.
IResource* ImportReported(IResourceImporter* importer, const char* path)
{
    try
    {
        return importer->Import(path);
    }
    catch (const std::exception& e)
    {
        Report("Resources", "%s: cannot be loaded (%s); it is left out", path, e.what());
        return nullptr;
    }
}
} // namespace

ResourceManager::~ResourceManager()
{
    Shutdown();
}

void ResourceManager::Shutdown()
{
    // Its threads write into objects about to be freed.
    FinishPendingLoad();
    // Moved out first: an object's destructor that asks the manager for something finds empty tables, never a
    // half-freed one.
    auto resources = std::move(mResources);
    auto strays = std::move(mStrays);
    auto importers = std::move(mImporters);
    mResources.clear();
    mStrays.clear();
    mImporters.clear();
    resources.clear();
    strays.clear();
    importers.clear();
}

IResource* ResourceManager::LoadResource(const char* path, bool reload, bool deferred)
{
    FilePath file;
    file.SetPath(path ? path : "");

    if (!PathExists(file.mFullPath))
    {
        FilePath fallback;
        fallback.SetPath(kDefaultImagePath);
        if (file.mFullPath != fallback.mFullPath)
            EnsureDefaultImage();
        return nullptr;
    }

    auto importerIt = mImporters.find(file.mExtension);
    if (importerIt == mImporters.end() || !importerIt->second)
        return nullptr;
    IResourceImporter* importer = importerIt->second.get();

    auto& table = mResources[importer->ResourceTypeName()];
    const std::string key = file.mName + file.mExtension;

    IResource* wrapper = nullptr;
    auto entry = table.find(key);
    if (entry == table.end())
    {
        if (deferred)
            wrapper = importer->CreateEmpty();
        else
        {
            wrapper = ImportReported(importer, path);
            if (wrapper && wrapper->GetRawResource())
                wrapper->GetRawResource()->mName = key;
        }
        if (!wrapper)
            return nullptr;
        wrapper->mName = key;
        table.emplace(key, std::unique_ptr<IResource>(wrapper));
    }
    else
    {
        wrapper = entry->second.get();
        WaitIfPending(wrapper);
        if (reload)
        {
            if (std::unique_ptr<IResource> fresh{ImportReported(importer, path)})
            {
                // The fresh object moves into the registered wrapper, which everyone holds; the old object
                // goes (unless the importer handed back that very object, as the sound cache does).
                wrapper->SetRawResource(fresh->GetRawResource(), true);
                fresh->SetRawResource(nullptr, false);
            }
        }
    }

    wrapper->mFilePath = file;
    wrapper->mFileTime = file.LastAccessTime();

    ResourceLoadingEvent event(wrapper->mFilePath);
    GetInstance<EventSystem>()->Trigger(event, nullptr);
    return wrapper;
}

void ResourceManager::EnsureDefaultImage()
{
    FilePath fallback;
    fallback.SetPath(kDefaultImagePath);
    auto importerIt = mImporters.find(fallback.mExtension);
    if (importerIt == mImporters.end() || !importerIt->second)
        return;
    const IResource* existing =
        FindResource(importerIt->second->ResourceTypeName(), fallback.mName + fallback.mExtension);
    if (existing && existing->GetRawResource())
        return;
    // Registered but empty: a reload fills the wrapper in place (there is no object to delete). Not yet
    // registered: imported at once.
    LoadResource(kDefaultImagePath, existing != nullptr, false);
}

IResource* ResourceManager::FindResource(const std::string& typeName, const std::string& name) const
{
    auto table = mResources.find(typeName);
    if (table == mResources.end())
        return nullptr;
    auto it = table->second.find(name);
    if (it == table->second.end())
        return nullptr;
    WaitIfPending(it->second.get());
    return it->second.get();
}

void ResourceManager::SetPendingLoad(std::unique_ptr<IPendingLoad> load)
{
    FinishPendingLoad();
    mPendingLoad = std::move(load);
}

void ResourceManager::FinishPendingLoad()
{
    // Taken out first: the finish itself looks wrappers up (the default image) and must not come back here.
    std::unique_ptr<IPendingLoad> load = std::move(mPendingLoad);
    if (load)
        load->Finish();
}

void ResourceManager::WaitIfPending(const IResource* wrapper) const
{
    // A lookup that hands out a wrapper still being filled completes it first: the manager itself is never
    // const, only the lookup's promise to load nothing new.
    if (!IsPending(wrapper))
        return;
    auto* self = const_cast<ResourceManager*>(this);
    if (!self->mPendingLoad->Complete(wrapper))
        self->FinishPendingLoad();
}

void ResourceManager::LoadFolder(const char* folder)
{
    FilePath split;
    split.SetPath(folder ? folder : "");
    std::vector<std::string> entries;
    ListFolder(split.mDirectory.c_str(), entries, "*.*");
    for (const std::string& entry : entries)
        LoadResource(entry.c_str(), false, true);
}

void ResourceManager::AddImporter(const char* extension, IResourceImporter* importer)
{
    std::unique_ptr<IResourceImporter>& slot = mImporters[extension ? extension : ""];
    if (slot.get() != importer)
        slot.reset(importer);
}

void ResourceManager::ToJson(json& j) const
{
    json& list = j["Resources"];
    for (const auto& [typeName, table] : mResources)
    {
        for (const auto& [key, wrapper] : table)
        {
            if (!wrapper)
                continue;
            std::string path;
            if (!wrapper->mFilePath.mFullPath.empty())
            {
                path = wrapper->mFilePath.mDirectory;
                std::replace(path.begin(), path.end(), '\\', '/');
                path += wrapper->mFilePath.mName + wrapper->mFilePath.mExtension;
            }
            json record;
            record["Name"] = key;
            record["Type"] = wrapper->ResourceTypeName();
            record["Path"] = path;
            list.push_back(std::move(record));
        }
    }
}

std::unique_ptr<IResource>& ResourceManager::StraySlot(const std::string& typeName, const std::string& name)
{
    auto [it, inserted] = mStrays.emplace(typeName + "/" + name, nullptr);
    if (inserted)
        AssertCheck(false, __FILE__, __LINE__,
                    "ResourceManager: \"%s\" in the %s table holds another kind of wrapper; an empty one stands in",
                    name.c_str(), typeName.c_str());
    return it->second;
}

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace KRO
