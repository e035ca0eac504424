#pragma once
// What the drawable components' files share: resources fetched by name, the objects loaded behind them, and
// the file names that blocks and pickers go by. Internal to the component files.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <string>

namespace KRO::ComponentResources
{

// The resource registered under `name`, made (and loaded when a file backs it) on first use.
template <typename T> TResource<T>* Resource(const std::string& name)
{
    return GetInstance<ResourceManager>()->GetResource<T>(name.c_str());
}

// The loaded object behind a resource, or null.
template <typename T> T* Loaded(const TResource<T>* resource)
{
    return resource ? resource->GetRawResource() : nullptr;
}

// "data\\Images\\a.png" -> "a.png": blocks and pickers name resources by path, only the file name counts.
// What FilePath gives as name plus extension (everything after the last separator of either kind), taken
// directly, since every sprite of a scene being loaded names three or four resources.
inline std::string FileNameWithExtension(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace KRO::ComponentResources
