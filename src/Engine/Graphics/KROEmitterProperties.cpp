/*
 * Turns particle emitter settings into JSON and back, and ties them to their particle image. Load
 * parses the file, lets Read check and commit the values, then resolves the image name through the
 * resource manager; Save runs the other way through Write. A reader struct carries one error
 * string across all the key lookups, so Read can request every key in a row and test for failure
 * once at the end. Read and Write must agree on key names and array lengths, or a saved file will
 * not load again.
 */
#include "Engine/Graphics/KROEmitterProperties.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROResourceManager.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace KRO
{

namespace
{
// Strict readers: the exact JSON type and, for arrays, the exact length. Each names the first bad key.
struct GfxReader
{
    // Held by reference, so the document must outlive the reader.
    const json& doc;
    std::string error;

    // Once an error is set this returns null for every further key, which turns the remaining
    // reads into no-ops and keeps the first message.
    const json* Find(const char* key)
    {
        if (!error.empty())
            return nullptr;
        auto it = doc.find(key);
        if (it == doc.end())
        {
            error = std::string("missing \"") + key + "\"";
            return nullptr;
        }
        return &*it;
    }
    // Overwrites the error without looking; callers reach it only after Find returned a value,
    // which means no earlier error existed.
    void Fail(const char* key, const char* what) { error = std::string("\"") + key + "\" must be " + what; }

    // `out` is assigned only on success. With the limits -100000 and 100000, a value of 200000
    // that CheckedNumber rejects with a json exception ends up as a message naming both limits.
    void Int(const char* key, int32_t& out, int32_t lo = std::numeric_limits<int32_t>::min(),
             int32_t hi = std::numeric_limits<int32_t>::max())
    {
        if (const json* v = Find(key))
        {
            // The test is on the stored JSON type, so 25.0 is refused although it is whole.
            if (!v->is_number_integer())
                Fail(key, "an integer");
            else
                try
                {
                    out = CheckedNumber<int32_t>(*v, lo, hi);
                }
                catch (const json::exception&)
                {
                    error = "\"" + std::string(key) + "\" must be an integer from " + std::to_string(lo) + " to " +
                            std::to_string(hi);
                }
        }
    }
    void Bool(const char* key, bool& out)
    {
        if (const json* v = Find(key))
        {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Fail(key, "a boolean");
        }
    }
    void String(const char* key, std::string& out)
    {
        if (const json* v = Find(key))
        {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Fail(key, "a string");
        }
    }
    // Elements are written as they pass, so a failure at the third leaves the first two changed.
    // Callers therefore pass a scratch array or a field of Read's temporary object.
    static bool Numbers(const json& v, size_t count, float* out)
    {
        if (!v.is_array() || v.size() != count)
            return false;
        // The range is tested as double before narrowing: 1e39 is finite as a double but above the
        // float maximum of about 3.4e38, so it is refused.
        for (size_t i = 0; i < count; ++i)
        {
            // Finite numbers only: the particles' arithmetic has no use for infinities.
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) ||
                std::fabs(v[i].get<double>()) > std::numeric_limits<float>::max())
                return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }
    // `out` must have room for `count` floats. The message knows only the lengths 2 and 4, so
    // another length needs its own text here.
    void Floats(const char* key, float* out, size_t count)
    {
        if (const json* v = Find(key))
            if (!Numbers(*v, count, out))
                Fail(key, count == 2 ? "an array of 2 numbers" : "an array of 4 numbers");
    }
    void Vec2(const char* key, KRVec2& out)
    {
        float f[2];
        if (const json* v = Find(key))
        {
            if (Numbers(*v, 2, f))
                out = KRVec2(f[0], f[1]);
            else
                Fail(key, "an array of 2 numbers");
        }
    }
    void Vec2s(const char* key, KRVec2 (&out)[4])
    {
        if (const json* v = Find(key))
        {
            float f[2];
            // Checked before any indexing, because operator[] on a const JSON array does no bounds
            // check. The loop below also stops at the first bad entry.
            bool ok = v->is_array() && v->size() == 4;
            for (size_t i = 0; ok && i < 4; ++i)
            {
                ok = Numbers((*v)[i], 2, f);
                if (ok)
                    out[i] = KRVec2(f[0], f[1]);
            }
            if (!ok)
                Fail(key, "an array of 4 arrays of 2 numbers");
        }
    }
    void Vec4s(const char* key, KRVec4 (&out)[4])
    {
        if (const json* v = Find(key))
        {
            float f[4];
            bool ok = v->is_array() && v->size() == 4;
            for (size_t i = 0; ok && i < 4; ++i)
            {
                ok = Numbers((*v)[i], 4, f);
                if (ok)
                    out[i] = KRVec4(f[0], f[1], f[2], f[3]);
            }
            if (!ok)
                Fail(key, "an array of 4 arrays of 4 numbers");
        }
    }
};

json Vec2Json(const KRVec2& v)
{
    return json::array({v.x, v.y});
}
json Vec4Json(const KRVec4& v)
{
    return json::array({v.x, v.y, v.z, v.w});
}
// N comes from the member's declared length, while Read passes its count by hand; resizing a range
// means changing that count too.
template <size_t N> json FloatsJson(const float (&values)[N])
{
    json out = json::array();
    for (float f : values)
        out.push_back(f);
    return out;
}
} // namespace

// The image name is only handed out, and mParticleTexture stays untouched; resolving the name is
// left to Load. Keys that are not asked for are ignored.
bool EmitterProperties::Read(const json& j, std::string& particlePath, std::string* error)
{
    // Without this test a non-object would be reported as missing its first key, since find() on
    // it returns end().
    if (!j.is_object())
    {
        if (error)
            *error = "not a JSON object";
        return false;
    }
    // Parsed into a copy, so a file that fails half-way never leaves settings half-read.
    EmitterProperties s;
    std::string path;
    GfxReader r{j, {}};
    r.Int("mMaxActiveCount", s.mMaxActiveCount, -kMaxParticleCount, kMaxParticleCount);
    // The default limits admit any int32, including the special rate -1.
    r.Int("mEmitRate", s.mEmitRate);
    r.Bool("mbUsePhysics", s.mbUsePhysics);
    r.Bool("mbAnimateProperties", s.mbAnimateProperties);
    r.Bool("mbAnimatePhxProperties", s.mbAnimatePhxProperties);
    r.Bool("mbLockedRotation", s.mbLockedRotation);
    r.Floats("mLifeTimeRange", s.mLifeTimeRange, 2);
    r.Vec4s("mColorRange", s.mColorRange);
    r.Vec2s("mVelRange", s.mVelRange);
    r.Floats("mAngVelRange", s.mAngVelRange, 4);
    r.Floats("mDragRange", s.mDragRange, 4);
    r.Floats("mAngDragRange", s.mAngDragRange, 4);
    r.Vec2s("mScaleRange", s.mScaleRange);
    r.Floats("mRotRange", s.mRotRange, 4);
    // Not compared with EmitShape: a value outside 0..3 loads and simply places nothing.
    r.Int("mEmitShapeType", s.mEmitShapeType);
    r.Bool("mbEmitShapeFill", s.mbEmitShapeFill);
    r.Vec2("mEmitShapeOffset", s.mEmitShapeOffset);
    r.Vec2("mEmitShapeSize", s.mEmitShapeSize);
    r.Floats("mEmitShapeAngle", s.mEmitShapeAngle, 2);
    r.Vec2("mEmitShapeLineStart", s.mEmitShapeLineStart);
    r.Vec2("mEmitShapeLineEnd", s.mEmitShapeLineEnd);
    r.String("mParticlePath", path);
    if (!r.error.empty())
    {
        if (error)
            *error = r.error;
        return false;
    }

    // Copied field by field rather than by assigning the whole object, which would also reset
    // mParticleTexture and mbEditorOpen. A new setting needs a read above, a copy here and a line
    // in Write; without the copy its loaded value is silently dropped.
    mMaxActiveCount = s.mMaxActiveCount;
    mEmitRate = s.mEmitRate;
    mbUsePhysics = s.mbUsePhysics;
    mbAnimateProperties = s.mbAnimateProperties;
    mbAnimatePhxProperties = s.mbAnimatePhxProperties;
    mbLockedRotation = s.mbLockedRotation;
    std::memcpy(mLifeTimeRange, s.mLifeTimeRange, sizeof mLifeTimeRange);
    for (int i = 0; i < 4; ++i)
    {
        mColorRange[i] = s.mColorRange[i];
        mVelRange[i] = s.mVelRange[i];
        mScaleRange[i] = s.mScaleRange[i];
    }
    std::memcpy(mAngVelRange, s.mAngVelRange, sizeof mAngVelRange);
    std::memcpy(mDragRange, s.mDragRange, sizeof mDragRange);
    std::memcpy(mAngDragRange, s.mAngDragRange, sizeof mAngDragRange);
    std::memcpy(mRotRange, s.mRotRange, sizeof mRotRange);
    mEmitShapeType = s.mEmitShapeType;
    mbEmitShapeFill = s.mbEmitShapeFill;
    mEmitShapeOffset = s.mEmitShapeOffset;
    mEmitShapeSize = s.mEmitShapeSize;
    std::memcpy(mEmitShapeAngle, s.mEmitShapeAngle, sizeof mEmitShapeAngle);
    mEmitShapeLineStart = s.mEmitShapeLineStart;
    mEmitShapeLineEnd = s.mEmitShapeLineEnd;
    particlePath = path;
    return true;
}

// Once Read succeeds the new settings are in place, so the image steps below can only change the
// texture, and the result stays true.
bool EmitterProperties::Load(const char* path)
{
    if (!path)
        return false;
    json doc;
    if (!LoadJsonFile(doc, path))
    {
        Report("Particles", "Particle settings \"%s\" cannot be read", path);
        return false;
    }
    std::string image, error;
    if (!Read(doc, image, &error))
    {
        Report("Particles", "Particle settings \"%s\" are not used: %s", path, error.c_str());
        return false;
    }

    if (image.empty())
    {
        // Cleared explicitly, so loading over an object that had an image does not keep the old
        // one.
        mParticleTexture = nullptr;
        return true;
    }
    // The image name comes from a data file: only a bare file name inside the particle folder is opened.
    if (!IsPlainFileName(image))
    {
        Report("Particles", "Particle settings \"%s\": \"mParticlePath\" is not a file name: %s", path, image.c_str());
        mParticleTexture = nullptr;
        return true;
    }
    ResourceManager* resources = GetInstance<ResourceManager>();
    // Loaded by folder path, then looked up by bare name: "smoke.png" is loaded from
    // data\Particles\smoke.png and fetched as "smoke.png". The load has to come first so that the
    // lookup can find a new image.
    resources->LoadResource((std::string(kParticleFolder) + image).c_str(), true, true);
    mParticleTexture = resources->GetResource<Texture>(image.c_str());
    return true;
}

// `j` must be an object or null, since string keys on another JSON type throw. Keys already
// present under other names are kept.
void EmitterProperties::Write(json& j) const
{
    j["mMaxActiveCount"] = mMaxActiveCount;
    j["mEmitRate"] = mEmitRate;
    j["mbUsePhysics"] = mbUsePhysics;
    j["mbAnimateProperties"] = mbAnimateProperties;
    j["mbAnimatePhxProperties"] = mbAnimatePhxProperties;
    j["mbLockedRotation"] = mbLockedRotation;
    j["mLifeTimeRange"] = FloatsJson(mLifeTimeRange);
    json colors = json::array(), vels = json::array(), scales = json::array();
    // Four entries each, the exact length Vec4s and Vec2s demand when reading.
    for (int i = 0; i < 4; ++i)
    {
        colors.push_back(Vec4Json(mColorRange[i]));
        vels.push_back(Vec2Json(mVelRange[i]));
        scales.push_back(Vec2Json(mScaleRange[i]));
    }
    j["mColorRange"] = std::move(colors);
    j["mVelRange"] = std::move(vels);
    j["mAngVelRange"] = FloatsJson(mAngVelRange);
    j["mDragRange"] = FloatsJson(mDragRange);
    j["mAngDragRange"] = FloatsJson(mAngDragRange);
    j["mScaleRange"] = std::move(scales);
    j["mRotRange"] = FloatsJson(mRotRange);
    j["mEmitShapeType"] = mEmitShapeType;
    j["mbEmitShapeFill"] = mbEmitShapeFill;
    j["mEmitShapeOffset"] = Vec2Json(mEmitShapeOffset);
    j["mEmitShapeSize"] = Vec2Json(mEmitShapeSize);
    j["mEmitShapeAngle"] = FloatsJson(mEmitShapeAngle);
    j["mEmitShapeLineStart"] = Vec2Json(mEmitShapeLineStart);
    j["mEmitShapeLineEnd"] = Vec2Json(mEmitShapeLineEnd);
    j["mParticlePath"] = ParticleImageName();
}

bool EmitterProperties::Save(const char* path) const
{
    if (!path)
        return false;
    json doc = json::object();
    Write(doc);
    return SaveJsonFile(doc, path);
}

// The resource's own name wins, and the file path is the fallback. Load accepts the result only if
// it is a plain file name.
std::string EmitterProperties::ParticleImageName() const
{
    if (!mParticleTexture)
        return std::string();
    if (!mParticleTexture->mName.empty())
        return mParticleTexture->mName;
    // No dot is inserted, so mExtension has to carry its own: "smoke" and ".png" give "smoke.png".
    return mParticleTexture->mFilePath.mName + mParticleTexture->mFilePath.mExtension;
}

Texture* EmitterProperties::ParticleTexture() const
{
    return mParticleTexture ? mParticleTexture->GetRawResource() : nullptr;
}

} // namespace KRO
