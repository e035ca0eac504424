#pragma once
// Resources: one wrapper per data file the game uses at run time. A wrapper remembers where its file is and,
// once loaded, owns the object made from it. The resource manager files wrappers by resource type name and
// then by file name with extension ("CLICKING_1.wav"); code keeps wrappers, never the objects inside them,
// because a reload of the file deletes the previous object.
//
// TResource<T> reports the type name "T>" ("Texture>"), under "IResource"; it is the factory key of the
// wrapper. Its ResourceTypeName is the name of T's own type record ("Texture"; "IBase" for a class without
// type operations of its own), the name the wrapper is filed under.
#include "Engine/Core/KROEvents.h"
#include "Engine/Platform/KROFilePath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace KRO
{

class IResource : public IBase
{
    KRO_RTTI(IResource, IBase)
  public:
    IResource() = default;
    ~IResource() override = default;
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    // Stores `object` (may be null). With `deleteOld` the object held before is deleted, without it it is only
    // forgotten. Giving the object already held changes nothing (it is never deleted under its holder). An
    // object of another type than the wrapper's is refused with an assertion.
    virtual void SetRawResource(IBase* object, bool deleteOld) = 0;
    // The current object, or null.
    virtual IBase* GetRawResource() const = 0;
    // The type name the wrapper is filed under (a string owned by the type registry).
    virtual const char* ResourceTypeName() const = 0;

    FilePath mFilePath;     // all four parts empty for a wrapper no file was ever registered for
    uint64_t mFileTime = 0; // last-write time (Windows file-time units) at the latest registration; 0 if none
};

template <typename T> class TResource : public IResource
{
    static_assert(std::is_base_of_v<IBase, T>, "resources hold IBase objects");
    KRO_RTTI(TResource<T>, IResource)
  public:
    TResource() = default;
    ~TResource() override = default;

    void SetRawResource(IBase* object, bool deleteOld) override;
    T* GetRawResource() const override { return mRawResource.get(); }
    const char* ResourceTypeName() const override { return T::GetStaticType()->mName.c_str(); }

    std::unique_ptr<T> mRawResource;
};

// Broadcast (no listener) at the end of every ResourceManager::LoadResource whose file exists and has an
// importer: the four path parts of the file just registered or loaded. Nothing needs to subscribe.
class ResourceLoadingEvent : public IEvent
{
    KRO_RTTI(ResourceLoadingEvent, IEvent)
  public:
    ResourceLoadingEvent() = default;
    explicit ResourceLoadingEvent(const FilePath& path)
        : mDirectory(path.mDirectory), mExtension(path.mExtension), mName(path.mName), mFullPath(path.mFullPath)
    {
    }
    std::string mDirectory;
    std::string mExtension;
    std::string mName;
    std::string mFullPath;
};

// Reports a wrapper given an object of the wrong type (a programmer's mistake). Defined in KROResource.cpp.
void ReportWrongResourceType(const char* wrapperType, const IBase* object);

template <typename T> void TResource<T>::SetRawResource(IBase* object, bool deleteOld)
{
    if (object == mRawResource.get())
        return;
    T* typed = dynamic_cast<T*>(object);
    if (object && !typed)
    {
        ReportWrongResourceType(GetType()->mName.c_str(), object);
        return;
    }
    // Without deleteOld the old object has another owner now (it moved to another wrapper).
    if (!deleteOld)
        (void)mRawResource.release();
    mRawResource.reset(typed);
}

} // namespace KRO
