#include "Engine/Graphics/KROEmitterProperties.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Math/KRScalar.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <imgui.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace KRO
{

// ---- The ".gfx" form ----------------------------------------------------------------------------------------

namespace
{
constexpr const char* kParticleFolder = "data\\Particles\\";

// Strict readers: the exact JSON type and, for arrays, the exact length. Each names the first bad key.
struct GfxReader
{
    const json& doc;
    std::string error;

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
    void Fail(const char* key, const char* what) { error = std::string("\"") + key + "\" must be " + what; }

    void Int(const char* key, int32_t& out, int32_t lo = std::numeric_limits<int32_t>::min(),
             int32_t hi = std::numeric_limits<int32_t>::max())
    {
        if (const json* v = Find(key))
        {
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
    static bool Numbers(const json& v, size_t count, float* out)
    {
        if (!v.is_array() || v.size() != count)
            return false;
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
template <size_t N> json FloatsJson(const float (&values)[N])
{
    json out = json::array();
    for (float f : values)
        out.push_back(f);
    return out;
}
} // namespace

bool EmitterProperties::Read(const json& j, std::string& particlePath, std::string* error)
{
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
    resources->LoadResource((std::string(kParticleFolder) + image).c_str(), true, true);
    mParticleTexture = resources->GetResource<Texture>(image.c_str());
    return true;
}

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

std::string EmitterProperties::ParticleImageName() const
{
    if (!mParticleTexture)
        return std::string();
    if (!mParticleTexture->mName.empty())
        return mParticleTexture->mName;
    return mParticleTexture->mFilePath.mName + mParticleTexture->mFilePath.mExtension;
}

Texture* EmitterProperties::ParticleTexture() const
{
    return mParticleTexture ? mParticleTexture->GetRawResource() : nullptr;
}

// ---- Editor window ------------------------------------------------------------------------------------------

namespace
{
// One name for every editor window, kept while the program runs.
char gEditorSaveName[256] = "";
} // namespace

bool EmitterProperties::ShowEditor()
{
    bool done = false;
    ImGui::Begin("Emitter Editor");
    ImGui::InputInt("MaxActiveCount", &mMaxActiveCount);
    ImGui::InputInt("Emit Rate", &mEmitRate);
    ImGui::Separator();
    ImGui::Checkbox("Use Physics", &mbUsePhysics);
    ImGui::Checkbox("Animate Properties", &mbAnimateProperties);
    ImGui::Checkbox("Animate Physic Properties", &mbAnimatePhxProperties);
    ImGui::Checkbox("Locked Rotation", &mbLockedRotation);
    ImGui::Separator();
    ImGui::DragFloat2("mLifeTimeRange", mLifeTimeRange, 1.0f);
    ImGui::Separator();
    ImGui::TextUnformatted("Color Range");
    ImGui::ColorEdit4("Start##color", &mColorRange[0].x);
    ImGui::ColorEdit4("End##color", &mColorRange[1].x);
    ImGui::Separator();
    ImGui::TextUnformatted("Velocity Range");
    ImGui::DragFloat2("Start##vel", &mVelRange[0].x, 1.0f);
    ImGui::DragFloat2("End##vel", &mVelRange[1].x, 1.0f);
    ImGui::Separator();
    ImGui::DragFloat2("Ang Vel Range", mAngVelRange, 1.0f);
    ImGui::DragFloat2("Drag Range", mDragRange, 1.0f);
    ImGui::DragFloat2("Ang Drag Range", mAngDragRange, 1.0f);
    ImGui::Separator();
    ImGui::TextUnformatted("Scale Range");
    ImGui::DragFloat2("Start##scale", &mScaleRange[0].x, 1.0f);
    ImGui::DragFloat2("End##scale", &mScaleRange[1].x, 1.0f);
    ImGui::Separator();
    ImGui::TextUnformatted("Rotation Range");
    ImGui::DragFloat2("Rotation Range", mRotRange, 1.0f);
    ImGui::Separator();
    if (ImGui::TreeNode("Emit Shape"))
    {
        if (ImGui::TreeNode("Type"))
        {
            static const char* const kShapes[] = {"ES_POINT", "ES_RECT", "ES_CIRCLE", "ES_LINE", "ES_COUNT"};
            for (int32_t i = 0; i < 5; ++i)
                if (ImGui::Selectable(kShapes[i], mEmitShapeType == i))
                    mEmitShapeType = i;
            ImGui::TreePop();
        }
        ImGui::Checkbox("Fill", &mbEmitShapeFill);
        ImGui::DragFloat2("Offset", &mEmitShapeOffset.x, 1.0f);
        ImGui::DragFloat2("Size", &mEmitShapeSize.x, 1.0f);
        ImGui::DragFloat2("Angle", mEmitShapeAngle, 1.0f);
        ImGui::DragFloat2("Line Start", &mEmitShapeLineStart.x, 1.0f);
        ImGui::DragFloat2("Line End", &mEmitShapeLineEnd.x, 1.0f);
        ImGui::TreePop();
    }
    ImGui::Separator();
    if (ImGui::TreeNode("Select Particle"))
    {
        std::vector<std::string> images;
        ListFolder(kParticleFolder, images, nullptr);
        for (const std::string& entry : images)
        {
            FilePath file;
            file.SetPath(entry.c_str());
            if ((file.mName + file.mExtension).find(".png") == std::string::npos)
                continue;
            if (ImGui::Selectable(file.mName.c_str()))
            {
                mParticleTexture =
                    GetInstance<ResourceManager>()->GetResource<Texture>((file.mName + file.mExtension).c_str());
            }
        }
        ImGui::TreePop();
    }
    ImGui::Separator();
    ImGui::InputText("Name", gEditorSaveName, sizeof gEditorSaveName);
    // Settings are saved in the form and under the extension the importer reads, so a saved emitter can be picked at
    // once; the name must stay a plain file name inside the particle folder.
    const std::string name = gEditorSaveName;
    if (ImGui::Button("Save"))
    {
        if (IsPlainFileName(name))
        {
            Save((std::string(kParticleFolder) + name + ".gfx").c_str());
            mbEditorOpen = false;
            done = true;
        }
    }
    else
    {
        ImGui::SameLine();
        if (ImGui::Button("Exit"))
        {
            mbEditorOpen = false;
            done = true;
        }
    }
    if (!name.empty() && !IsPlainFileName(name))
        ImGui::TextUnformatted("The name must be a plain file name");
    ImGui::End();
    return done;
}

// ---- Particles ----------------------------------------------------------------------------------------------

namespace
{
KRVec2 DrawVec2(const KRVec2& low, const KRVec2& high)
{
    const float r = RandFloat01();
    return KRVec2(low.x + r * (high.x - low.x), low.y + r * (high.y - low.y));
}

KRVec4 DrawColor(const KRVec4& low, const KRVec4& high)
{
    const float r = RandFloat(low.x, high.x);
    const float g = RandFloat(low.y, high.y);
    const float b = RandFloat(low.z, high.z);
    const float a = RandFloat(low.w, high.w);
    return KRVec4(r, g, b, a);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
KRVec2 Lerp(const KRVec2& a, const KRVec2& b, float t)
{
    return KRVec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}
KRVec4 Lerp(const KRVec4& a, const KRVec4& b, float t)
{
    return KRVec4(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t));
}
} // namespace

void SpawnParticle(Particle& p, const EmitterProperties& s)
{
    p.mbActive = true;
    p.mLifeTime = s.mLifeTimeRange[0];
    p.mAge = 0.0f;
    p.mScaleStart = DrawVec2(s.mScaleRange[0], s.mScaleRange[1]);
    p.mScaleEnd = DrawVec2(s.mScaleRange[2], s.mScaleRange[3]);
    p.mRotStart = RandFloat(s.mRotRange[0], s.mRotRange[1]);
    p.mRotEnd = RandFloat(s.mRotRange[2], s.mRotRange[3]);
    p.mVelStart = DrawVec2(s.mVelRange[0], s.mVelRange[1]);
    p.mVelEnd = DrawVec2(s.mVelRange[2], s.mVelRange[3]);
    p.mAngVelStart = RandFloat(s.mAngVelRange[0], s.mAngVelRange[1]);
    p.mAngVelEnd = RandFloat(s.mAngVelRange[2], s.mAngVelRange[3]);
    p.mDragStart = RandFloat(s.mAngDragRange[0], s.mAngDragRange[1]);
    p.mDragEnd = RandFloat(s.mAngDragRange[2], s.mAngDragRange[3]);
    p.mColorStart = DrawColor(s.mColorRange[0], s.mColorRange[1]);
    p.mColorEnd = DrawColor(s.mColorRange[2], s.mColorRange[3]);

    p.mTransform.scale = p.mScaleStart;
    p.mTransform.rotation = p.mRotStart;
    p.mVel = p.mVelStart;
    p.mDrag = p.mDragStart;
    p.mAngVel = p.mAngVelStart;
    p.mAngDrag = p.mAngDragStart;
    p.mColor = p.mColorStart;
}

bool Particle::Update(float seconds, const EmitterProperties& s)
{
    if (!mbActive)
        return false;
    mAge += seconds;
    // Without a life time a particle dies at its first update, even in a frame that took no time.
    if (mAge > mLifeTime || !(mLifeTime > 0.0f))
    {
        mbActive = false;
        return true;
    }
    const float t = mAge / mLifeTime;

    if (s.mbUsePhysics)
    {
        if (s.mbAnimatePhxProperties)
        {
            mVel = Lerp(mVelStart, mVelEnd, t);
            mDrag = Lerp(mDragStart, mDragEnd, t);
            mAngVel = Lerp(mAngVelStart, mAngVelEnd, t);
            mAngDrag = Lerp(mAngDragStart, mAngDragEnd, t);
        }
        else
        {
            mVel = mVelStart;
            mDrag = mDragStart;
            mAngVel = mAngVelStart;
            mAngDrag = mAngDragStart;
        }
        // The factor scales this frame's base velocity; it does not compound from frame to frame.
        mVel = mVel * mDrag;
        mTransform.position.x += mVel.x * seconds;
        mTransform.position.y += mVel.y * seconds;
        if (!s.mbLockedRotation)
        {
            mAngVel = mAngVel * mAngDrag;
            mTransform.rotation += mAngVel * seconds;
        }
    }
    if (s.mbAnimateProperties)
    {
        mColor = Lerp(mColorStart, mColorEnd, t);
        mTransform.scale = Lerp(mScaleStart, mScaleEnd, t);
        if (!s.mbLockedRotation && !s.mbUsePhysics)
            mTransform.rotation = Lerp(mRotStart, mRotEnd, t);
    }
    return false;
}

bool EmitShapePoint(const EmitterProperties& s, const KRVec3& origin, KRVec3& position)
{
    KRVec2 local;
    switch (s.mEmitShapeType)
    {
    case ES_POINT:
        break;
    case ES_RECT:
    {
        const KRVec2 h(s.mEmitShapeSize.x * 0.5f, s.mEmitShapeSize.y * 0.5f);
        const float x = RandFloat(s.mEmitShapeOffset.x - h.x, s.mEmitShapeOffset.x + h.x);
        const float y = RandFloat(s.mEmitShapeOffset.y - h.y, s.mEmitShapeOffset.y + h.y);
        local = KRVec2(x, y);
        break;
    }
    case ES_CIRCLE:
    {
        const float a = RandFloat(s.mEmitShapeAngle[0], s.mEmitShapeAngle[1]);
        if (s.mbEmitShapeFill)
        {
            local = KRVec2(std::cos(a) * s.mEmitShapeSize.x + s.mEmitShapeOffset.x,
                           std::sin(a) * s.mEmitShapeSize.y + s.mEmitShapeOffset.y);
        }
        else
        {
            const float r1 = RandFloat01();
            const float r2 = RandFloat01();
            local = KRVec2(r1 * std::cos(a) * s.mEmitShapeSize.x + s.mEmitShapeOffset.x,
                           r2 * std::sin(a) * s.mEmitShapeSize.y + s.mEmitShapeOffset.y);
        }
        break;
    }
    case ES_LINE:
        local = DrawVec2(s.mEmitShapeLineStart, s.mEmitShapeLineEnd);
        break;
    default:
        return false;
    }
    position = KRVec3(origin.x + local.x, origin.y + local.y, origin.z);
    return true;
}

void EmitParticles(std::vector<Particle>& particles, int32_t count, int32_t n, const EmitterProperties& s,
                   const KRVec3& origin)
{
    if (n == 0)
        return;
    const uint32_t poolLimit = static_cast<uint32_t>(count);
    const uint32_t emitLimit = static_cast<uint32_t>(n);
    for (uint32_t i = 0; i < poolLimit && i < emitLimit && i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        if (p.mbActive)
            continue;
        SpawnParticle(p, s);
        KRVec3 position;
        if (EmitShapePoint(s, origin, position))
            p.mTransform.position = position;
    }
}

int32_t CountLiveParticles(const std::vector<Particle>& particles, int32_t count)
{
    int32_t live = 0;
    for (size_t i = 0; i < particles.size() && static_cast<int64_t>(i) < count; ++i)
        live += particles[i].mbActive;
    return live;
}

void StepParticles(std::vector<Particle>& particles, int32_t count, const EmitterProperties& s, const KRVec3& origin,
                   float seconds)
{
    int32_t n = s.mEmitRate;
    if (n == -1)
    {
        // The editor may set any ceiling; the difference is formed wide so no ceiling overflows it.
        const int64_t missing = int64_t{s.mMaxActiveCount} - CountLiveParticles(particles, count);
        n = static_cast<int32_t>(
            std::clamp<int64_t>(missing, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    EmitParticles(particles, count, n, s, origin);
    for (size_t i = 0; i < particles.size() && static_cast<int64_t>(i) < count; ++i)
        particles[i].Update(seconds, s);
}

} // namespace KRO
