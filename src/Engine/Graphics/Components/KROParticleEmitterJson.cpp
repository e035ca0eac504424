// The "ParticleEmitter" block: the Renderable keys, the pool size and the settings' file name.
#include "Engine/Graphics/Components/KROParticleEmitter.h"

#include "Engine/Graphics/Components/KROComponentResources.h"

#include <nlohmann/json.hpp>

namespace KRO
{

using namespace ComponentResources;

void ParticleEmitter::FromJson(const json& j)
{
    Renderable::FromJson(j);
    if (auto it = j.find("ParticleCount"); it != j.end())
        mParticleCount = it->get<int32_t>();
    std::string name;
    if (auto it = j.find("EmitterProperty"); it != j.end())
    {
        FilePath file;
        file.SetPath(it->get<std::string>().c_str());
        name = file.mName + file.mExtension;
    }
    mProperties = Resource<EmitterProperties>(name.empty() ? kDefaultSettings : name);
    SetParticleCount(mParticleCount);
}

void ParticleEmitter::ToJson(json& j) const
{
    Renderable::ToJson(j);
    j["ParticleCount"] = mParticleCount;
    std::string name;
    if (mProperties)
        name = !mProperties->mName.empty() ? mProperties->mName
                                           : mProperties->mFilePath.mName + mProperties->mFilePath.mExtension;
    j["EmitterProperty"] = name;
}

} // namespace KRO
