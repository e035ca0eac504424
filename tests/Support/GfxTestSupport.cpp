/*
 * Supplies the graphics fixture with textures and with shader programs that stay owned by the
 * graphics system. Each borrowed program is noted in mBorrowedPrograms, so its wrapper can be
 * emptied before the resource manager would free it.
 */
#include "GfxTestSupport.h"

#include "TestFiles.h"

namespace KRO::Test
{

TResource<ShaderProgram>* GfxTest::BorrowBuiltinProgram(const std::string& name)
{
    ShaderProgram* program = mGfx->BuiltinProgram(name);
    // EXPECT does not stop the test, so a null program is recorded too and skipped on return.
    EXPECT_NE(program, nullptr) << name << " is not a built-in program";
    mBorrowedPrograms.emplace_back(name, program);
    return ProvideResource<ShaderProgram>(name, program, "data/Shaders/" + name);
}

void GfxTest::ReturnBorrowedPrograms()
{
    ResourceManager* resources = FindInstance<ResourceManager>();
    for (const auto& [name, program] : mBorrowedPrograms)
    {
        auto* wrapper = resources
                            ? dynamic_cast<TResource<ShaderProgram>*>(resources->FindResource("ShaderProgram", name))
                            : nullptr;
        // The pointer comparison leaves a wrapper alone if the test has since given it another
        // program.
        if (wrapper && program && wrapper->GetRawResource() == program)
            wrapper->SetRawResource(nullptr, false);
    }
    mBorrowedPrograms.clear();
}

Texture* GfxTest::LoadTexture(const std::string& path)
{
    auto* texture = new Texture;
    texture->Load(path.c_str());
    ProvideResource<Texture>(FileNameOf(path), texture, path);
    return texture;
}

// The resource name is the file name of the temporary PNG, so textures alive together need
// different names.
Texture* GfxTest::SolidTexture(const std::string& name, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int w, int h)
{
    return LoadTexture(WriteTempPng("solid/" + name, w, h, 4, SolidRgba(w, h, r, g, b, a)));
}

} // namespace KRO::Test
