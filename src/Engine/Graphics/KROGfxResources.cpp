#include "Engine/Graphics/KROGfxResources.h"

namespace KRO
{

GfxResourceTable& GfxResourceRegistry()
{
    static GfxResourceTable table = {{"Shader", {}}, {"ShaderProgram", {}}, {"Texture", {}}, {"Model", {}}};
    return table;
}

void RegisterGfxObject(const std::string& typeName, IBase* object)
{
    if (object)
        GfxResourceRegistry()[typeName][object->mName] = object;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace KRO
