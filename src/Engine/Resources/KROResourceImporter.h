#pragma once
// IResourceImporter: turns files of one extension into wrappers of one resource type. The resource manager
// holds one importer per extension and is the only caller of these three operations.
//
// TResourceImporter<T> does the two operations every importer shares (the empty wrapper and the type name);
// a concrete importer derives from it and writes Import.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROResource.h"

namespace KRO
{

class IResourceImporter : public IBase
{
    KRO_RTTI(IResourceImporter, IBase)
  public:
    ~IResourceImporter() override = default;

    // A new, empty wrapper of the importer's resource type. No file is touched.
    virtual IResource* CreateEmpty() = 0;
    // A new wrapper holding the object made from the file at `path` (the very path LoadResource received),
    // or null when the importer can make nothing. The wrapper is not registered anywhere; the caller owns it.
    virtual IResource* Import(const char* path) = 0;
    // The name of the resource type, the same string the wrapper type returns.
    virtual const char* ResourceTypeName() const = 0;
};

template <typename T> class TResourceImporter : public IResourceImporter
{
  public:
    IResource* CreateEmpty() override { return GetInstance<Factory>()->Create<TResource<T>>(); }
    const char* ResourceTypeName() const override { return T::GetStaticType()->mName.c_str(); }

  protected:
    // A new wrapper holding `object` (may be null), for the end of Import.
    static TResource<T>* Wrap(T* object)
    {
        TResource<T>* wrapper = GetInstance<Factory>()->Create<TResource<T>>();
        wrapper->SetRawResource(object, false);
        return wrapper;
    }
};

} // namespace KRO
