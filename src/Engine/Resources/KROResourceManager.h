#pragma once
// ResourceManager (GetInstance<ResourceManager>()): the one registry of every file the game uses at run time.
// Wrappers are filed by resource type name, then by file name with extension; both levels are ordered byte by
// byte and case counts. Which object a file becomes is decided by the importer of its extension (AddImporter).
// Loading is lazy: LoadFolder registers empty wrappers, GetResource<T> loads a wrapper the first time it is
// asked for. Two files of one name in two folders are one resource: the later registration gives the path.
//
// A missing file gives no object. It does make sure the default image (kDefaultImagePath) is registered and
// loaded, once: the default image is never reloaded behind the back of whoever draws with it.
//
// The manager owns wrappers and importers. Shutdown frees them; the engine calls it while the GL context and
// the audio system still live (objects such as textures must not be freed after the systems they belong to
// are gone), and the destructor frees whatever is left. Main thread only.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Resources/KROResourceImporter.h"

#include <map>
#include <memory>
#include <string>

namespace KRO
{

inline constexpr const char* kDefaultImagePath = "data/Images/Default.png";

// A load that fills registered wrappers from another thread; its calls all come from the main thread.
class IPendingLoad
{
  public:
    virtual ~IPendingLoad() = default;
    // Whether `wrapper` is one of this load's that has no object yet.
    virtual bool Holds(const IResource* wrapper) const = 0;
    // Gives `wrapper`, one of this load's, its object now (waiting for its decode, or doing it). False when
    // it cannot be done alone, and the whole load must be finished.
    virtual bool Complete(const IResource* wrapper) = 0;
    // Gives every wrapper not completed yet its object.
    virtual void Finish() = 0;
};

class ResourceManager : public IBase
{
    KRO_RTTI(ResourceManager, IBase)
  public:
    ResourceManager() = default;
    ~ResourceManager() override; // Shutdown

    // Frees every wrapper (with its object), stray and importer. The manager stays usable: later requests
    // register anew once importers are added again.
    void Shutdown();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Registers and, as the flags say, loads one file; the wrapper, or null.
    //  - nothing at `path`: null, nothing registered, no event; the default image is made sure of (above);
    //  - no importer for the extension (folders included): null, nothing registered;
    //  - a new file: deferred gives an empty wrapper, otherwise the importer's Import (null when it yields no
    //    wrapper); the wrapper and its object are named after the key (file name with extension);
    //  - a registered file: with `reload` the file is imported again and the new object replaces (and
    //    deletes) the old one (a failed import keeps the old one); without it nothing is read;
    //  - then the wrapper takes this path and the file's time, and a ResourceLoadingEvent is broadcast.
    IResource* LoadResource(const char* path, bool reload, bool deferred);

    // The wrapper filed under `name` (file name with extension, no folder) in T's table; never null. A name
    // never registered gets a new empty wrapper without touching the disk; a registered wrapper that has no
    // object yet is loaded now (one a background load is filling is completed first). Callers test
    // GetRawResource() for null.
    template <typename T> TResource<T>* GetResource(const char* name);

    // A load running in the background (the boot's texture decode) that gives wrappers their objects. Whatever
    // would hand out, look up or load one of them first has the load complete that one; Shutdown and the frame
    // loop, once a frame is on screen, finish the whole load. One at a time: a pending one is finished first.
    void SetPendingLoad(std::unique_ptr<IPendingLoad> load);
    // Finishes the pending load; nothing when there is none.
    void FinishPendingLoad();
    // Whether the pending load has yet to give `wrapper` its object.
    bool IsPending(const IResource* wrapper) const { return mPendingLoad && mPendingLoad->Holds(wrapper); }

    // Registers (without loading) every file of one folder ("data/Fonts/", ending with a separator), in name
    // order. Sub-folders are not entered.
    void LoadFolder(const char* folder);

    // Gives `importer` the extension (with its dot: ".png"); the importer held before is deleted.
    void AddImporter(const char* extension, IResourceImporter* importer);
    // The importer table of the game. Returns true.
    bool RegisterImporters();

    // The resource list: {"Resources": [{"Name", "Path", "Type"}, ...]} by type name, then by key; null when
    // nothing is registered. "Path" uses '/' and is empty for a wrapper without a file.
    void ToJson(json& j) const override;
    // Reading a resource list changes nothing.
    void FromJson(const json& j) override {}

    // The wrapper filed under `typeName` / `name`, or null. Loads nothing.
    IResource* FindResource(const std::string& typeName, const std::string& name) const;

    // resource type name -> key -> wrapper
    std::map<std::string, std::map<std::string, std::unique_ptr<IResource>>> mResources;
    // extension with its dot -> importer
    std::map<std::string, std::unique_ptr<IResourceImporter>> mImporters;

  private:
    // Has the pending load fill `wrapper` now, when it is one of its wrappers.
    void WaitIfPending(const IResource* wrapper) const;
    // Registers and loads the default image when it is not loaded yet; nothing when it already is.
    void EnsureDefaultImage();
    // A wrapper filed under a name holds another wrapper type (two object types sharing one type name, a
    // programmer's mistake): reported once, and a stray empty wrapper, kept in this slot, is handed out.
    std::unique_ptr<IResource>& StraySlot(const std::string& typeName, const std::string& name);
    std::map<std::string, std::unique_ptr<IResource>> mStrays;
    // The background load, if one is running (see SetPendingLoad).
    std::unique_ptr<IPendingLoad> mPendingLoad;
};

template <typename T> TResource<T>* ResourceManager::GetResource(const char* name)
{
    const std::string key = name ? name : "";
    auto& table = mResources[T::GetStaticType()->mName];
    auto it = table.find(key);
    if (it == table.end())
    {
        TResource<T>* wrapper = GetInstance<Factory>()->Create<TResource<T>>();
        wrapper->mName = key;
        table.emplace(key, std::unique_ptr<IResource>(wrapper));
        return wrapper;
    }
    IResource* entry = it->second.get();
    auto* typed = dynamic_cast<TResource<T>*>(entry);
    if (!typed)
    {
        std::unique_ptr<IResource>& stray = StraySlot(T::GetStaticType()->mName, key);
        if (!dynamic_cast<TResource<T>*>(stray.get()))
        {
            stray.reset(GetInstance<Factory>()->Create<TResource<T>>());
            stray->mName = key;
        }
        return static_cast<TResource<T>*>(stray.get());
    }
    if (!typed->GetRawResource())
        WaitIfPending(typed);
    if (!typed->GetRawResource())
    {
        // Copied: the load stores a new path into this very wrapper.
        const std::string path = typed->mFilePath.mFullPath;
        LoadResource(path.c_str(), true, false);
    }
    return typed;
}

// True for a bare file name that data may name: not empty, not "." or "..", no '/' or '\', no ':' and no
// control character. Used wherever a name read from data or typed in becomes part of a path.
bool IsPlainFileName(const std::string& name);

} // namespace KRO
