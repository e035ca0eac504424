#pragma once
// Renderable: the drawable component. On an object with a TransformComp it draws a model (in practice the
// unit quad) with a shader program, textured with a whole texture or one atlas region, tinted by a
// modulation colour and blended in one of three modes. The passes call Render once per camera per frame.
// Text, skeletons and particle emitters derive from it and reuse its fields, binding and JSON block.
//
// Hooks for subclasses: Render (the whole draw), Bind (GL state on and off), Draw (the draw call itself),
// PreDraw and PostDraw (around Draw, empty here), GetDefaultColor. Subclasses call the Renderable versions
// of OnCreate, FromJson, ToJson and Edit before their own additions.
//
// Block "Renderable": "Model", "Texture" | "AtlasTexture" + "AtlasRegion", "ShaderProgram" (paths, reduced
// to file names when read), "Color R/G/B/A" (required), optional ints "mBlendSrcRGB", "mBlendDstRGB",
// "mBlendSrcA", "mBlendDstA", "mBlendEq", "mBlendEqIdx", "Blending Mode"; "BlendMode" is written only.
#include "Engine/Core/KROEvents.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Scene/KROComponent.h"

#include <cstdint>
#include <string>

namespace KRO
{

class Model;
class ShaderProgram;
class Texture;
class TextureAtlas;
class TransformComp;
class Space;
template <typename T> class TResource;

// Raised on the owner object after a renderable's state is bound and before it draws, so a subscriber can
// change uniforms of the bound program for this one draw.
class PreDrawEvent : public IEvent
{
    KRO_RTTI(PreDrawEvent, IEvent)
};

// The blend factors the inspector offers, in its order, and the equations by mBlendEqIdx.
struct BlendFactorName
{
    const char* mName;
    int32_t mValue;
};
constexpr int kBlendFactorCount = 14;
extern const BlendFactorName kBlendFactors[kBlendFactorCount];
constexpr int kBlendEquationCount = 5;
extern const int32_t kBlendEquations[kBlendEquationCount];
// The name the inspector shows for a factor: "GL_ZERO" for a value not in the table.
const char* BlendFactorNameOf(int32_t value);

// Sets the GL blend state of a blending mode (Renderable::kAlphaBlending, kAdditive, or kCustomBlending with
// the given equation and factors); any other mode leaves the state of the previous draw as it is.
void ApplyBlendState(int32_t mode, int32_t equation, int32_t srcRGB, int32_t dstRGB, int32_t srcA, int32_t dstA);

class Renderable : public IComp
{
    KRO_RTTI(Renderable, IComp)
  public:
    static constexpr int32_t kAlphaBlending = 0;
    static constexpr int32_t kAdditive = 1;
    static constexpr int32_t kCustomBlending = 2;

    Renderable();
    // Leaves the graphics lists when still listed (a renderable deleted without Shutdown).
    ~Renderable() override;

    // Joins the opaque list of its space at its depth.
    void Initialize() override;
    // Leaves every list it joined, the translucent one included.
    void Shutdown() override;
    // Finds the owner's TransformComp (exact type; asserts "Renderable depends on TransformComp" without
    // one), resets the accumulated time and takes the noise texture "noise_map.png".
    void OnCreate() override;
    // The inspector; always false.
    bool Edit() override;
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;

    // Bind on, PreDraw, PreDrawEvent on the owner (when anything listens for it), Draw, PostDraw, Bind off.
    // Without a loaded model or program only the hook and the event run.
    virtual void Render();
    // Whether a handler for PreDrawEvent is subscribed on the owner.
    bool HasPreDrawListener() const;
    // on: blend state, vertex array, program, "mtxModel" = world (y mirrored for an atlas region) x parent,
    // "time", "GlobalTime", "uModulationColor", the noise texture on unit 1 and the source texture on
    // unit 0 with its "offset" and "scale". off: unbinds the vertex array, buffers, program and (for a
    // whole texture) unit 0's texture.
    virtual void Bind(bool on, const KRMtx44& parent);
    // Draws the whole model.
    virtual void Draw();
    // The loaded objects behind the resources, or null.
    Model* GetModel() const;
    ShaderProgram* GetShaderProgram() const;
    virtual void PreDraw() {}
    virtual void PostDraw() {}
    // (0, 0, 0, 1).
    virtual KRVec4 GetDefaultColor() const;

    // The inspector's "Translucent": on moves the renderable from the opaque list to the end of its space's
    // translucent list; off moves it back by depth and sets the modulation alpha to 1.
    void SetTranslucent(bool translucent);

    // Resources belong to the resource manager; a renderable never deletes them. It keeps the wrappers, so
    // a reloaded file is picked up at the next draw.
    TResource<Model>* mModel = nullptr;
    TResource<ShaderProgram>* mShaderProgram = nullptr;
    TransformComp* mTransform = nullptr;
    TResource<Texture>* mTexture = nullptr;
    TResource<Texture>* mNoiseTexture = nullptr;
    TResource<TextureAtlas>* mAtlas = nullptr;
    std::string mAtlasRegion;
    float mGlobalTime = 0.0f;
    KRVec4 mModulationColor = KRVec4(1.0f, 1.0f, 1.0f, 1.0f);
    bool mbSpritePickerOpen = false;
    bool mbAtlasPickerOpen = false;
    bool mbUseTexture = true;
    bool mbTranslucent = false;
    int32_t mBlendMode = kAlphaBlending;
    int32_t mBlendSrcRGB = 0x302; // GL_SRC_ALPHA
    int32_t mBlendDstRGB = 0x303; // GL_ONE_MINUS_SRC_ALPHA
    int32_t mBlendSrcA = 0x302;
    int32_t mBlendDstA = 0x303;
    int32_t mBlendEq = 0x8006; // GL_FUNC_ADD
    int32_t mBlendEqIdx = 0;

    // Kept by the graphics system: whether and under which space the renderable is listed.
    bool mbGfxListed = false;
    Space* mGfxSpace = nullptr;

  protected:
    // Inspector pieces.
    static void SelectBlendFactor(const char* label, int32_t& value);
    void SelectSprite();
    void SelectImage();
};

} // namespace KRO
