// The "ParticleEmitter" block: the Renderable keys, the pool size and the settings' file name.
#include "Engine/Graphics/Components/KROParticleEmitter.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Graphics/KROEmitterProperties.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace KRO
{

using namespace ComponentResources;

void ParticleEmitter::FromJson(const json& j)
{
    Renderable::FromJson(j);
    // A pool larger than any emitter needs is refused with the block rather than asked of the memory.
    mParticleCount = CheckedNumber<int32_t>(j, "ParticleCount", mParticleCount, std::numeric_limits<int32_t>::min(),
                                            EmitterProperties::kMaxParticleCount);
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
