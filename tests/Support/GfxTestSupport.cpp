#include "GfxTestSupport.h"

#include "TestFiles.h"

namespace KRO::Test
{

Texture* GfxTest::LoadTexture(const std::string& path)
{
    auto* texture = new Texture;
    texture->Load(path.c_str());
    ProvideResource<Texture>(FileNameOf(path), texture, path);
    return texture;
}

Texture* GfxTest::SolidTexture(const std::string& name, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int w, int h)
{
    return LoadTexture(WriteTempPng("solid/" + name, w, h, 4, SolidRgba(w, h, r, g, b, a)));
}

} // namespace KRO::Test
