#pragma once
// TextRenderable: a Renderable that draws a string with a baked font. It owns a mesh of its own, rebuilt and
// uploaded only when the text changes, and aligns that mesh left, right or centred on its object (the
// offset acts in the text's local space, before the object's scale, rotation and position). Positions are
// in pixels of the font's baked size, so the object's scale sizes the text.
//
// Defaults: font resource "Cynax_V1.ttf", its atlas texture "Cynax_V1.png", program "text.shader".
// Block "TextRenderable": the Renderable keys, then "Text" (string), "Alignment" (1 Left, 2 Right,
// 4 Center; any other value draws like Left) and "FontRes" (a font resource name, or "null" for the
// default font; written "null" when no font is loaded). A block without "Text" or "Alignment" keeps the
// component's values. The texture is always the font's atlas, whatever image the Renderable keys name.
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Math/KRVec2.h"

#include <cstdint>
#include <string>

namespace KRO
{

class FontInfo;
class Model;
class Texture;

enum class TextAlignment : int32_t
{
    Left = 1,
    Right = 2,
    Center = 4,
};

class TextRenderable : public Renderable
{
    KRO_RTTI(TextRenderable, Renderable)
  public:
    static constexpr const char* kDefaultFont = "Cynax_V1.ttf";
    static constexpr const char* kDefaultProgram = "text.shader";
    static constexpr size_t kEditBufferSize = 8192;

    // Takes the default program, font and atlas texture (asking for the font bakes it on first use).
    TextRenderable();
    // Frees the own mesh when OnDestroy did not run.
    ~TextRenderable() override;

    // Renderable's OnCreate, then the own mesh (a model no one else shares, not registered), the default
    // font when none is set, and the mesh of the current text.
    void OnCreate() override;
    // Frees the own mesh and empties the text.
    void OnDestroy() override;
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // Atlas on unit 0 with this component's filters, "filled", "uModulationColor", the alignment offset,
    // then the Renderable's bind and draw. Raises no PreDrawEvent. A texture without an image is looked up
    // again beside the font (an atlas baked after the boot scan); a text whose atlas is still missing draws
    // nothing unless it is filled.
    void Render() override;

    // Replaces the text and rebuilds the own mesh (emptied, laid out, uploaded).
    void SetText(const std::string& text);
    // Appends one character and rebuilds the whole mesh as SetText does.
    void AppendChar(char c);
    // Uses the font resource `name` ("Cynax_V1.ttf") and its atlas texture (the name's stem + ".png").
    void SetFont(const std::string& name);

    // The translation the alignment applies to the mesh: Center (-w / 2, -h / 2), Right (-w, 0), otherwise
    // none, with w and h the size of the text's bounds.
    static KRMtx44 AlignmentOffset(int32_t alignment, const KRVec2& boundsMin, const KRVec2& boundsMax);

    // The mesh this component builds; null before OnCreate and after OnDestroy.
    Model* GetOwnMesh() const;
    // The font object, or null when the font resource holds none.
    FontInfo* GetFont() const;

    TResource<FontInfo>* mFontRes = nullptr; // not owned
    uint32_t mMinFilter = 0x2601;            // GL_LINEAR, set on the atlas at every draw
    uint32_t mMagFilter = 0x2601;
    bool mbFilled = false; // sent as the int uniform "filled"
    std::string mText;
    KRVec2 mBoundsMin; // glyph-box bounds of the last built mesh
    KRVec2 mBoundsMax;
    int32_t mAlignment = static_cast<int32_t>(TextAlignment::Left);
    char mEditText[kEditBufferSize] = {};
    char mAppendText[kEditBufferSize] = {};

  protected:
    // The inspector widgets the language text shares: alignment, font and model pickers.
    void EditAlignment();
    void EditFontAndModel();

    // The mesh SetText builds. Kept apart from Renderable::mModel, which the editor may point at a shared
    // model resource: a shared model is drawn, never rebuilt or freed.
    TResource<Model>* mOwnMesh = nullptr;

  private:
    void RebuildMesh();
    void ReleaseOwnMesh();
    // The atlas texture of a font resource (the image named after the font's stem).
    static TResource<Texture>* AtlasTextureOf(const std::string& fontName, TResource<FontInfo>* font);
};

} // namespace KRO
