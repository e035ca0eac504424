#include "Engine/Graphics/KROTexture.h"

#include "Engine/Core/KRODiagnostics.h"

#include <GL/glew.h>
#include <cstdio>
#include <cstring>
#include <stb_image.h>

namespace KRO
{

bool LoadImageRGBA(const char* path, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    if (!path)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    int w = 0;
    int h = 0;
    int channels = 0;
    // stb's own vertical flip stays off: the rows are reversed below, so the global flag is only read and
    // the worker threads never race on it.
    stbi_uc* decoded = stbi_load_from_file(file, &w, &h, &channels, 4);
    std::fclose(file);
    if (!decoded)
        return false;

    const size_t rowBytes = static_cast<size_t>(w) * 4;
    auto* out = new uint8_t[rowBytes * static_cast<size_t>(h)];
    for (int row = 0; row < h; ++row)
        std::memcpy(out + rowBytes * row, decoded + rowBytes * (h - 1 - row), rowBytes);
    stbi_image_free(decoded);

    pixels = out;
    width = w;
    height = h;
    return true;
}

Texture::Texture()
{
    CreateGLTexture();
}

Texture::~Texture()
{
    delete[] mPixels;
    mPixels = nullptr;
    if (mTextureId)
    {
        glBindTexture(GL_TEXTURE_2D, mTextureId);
        glDeleteTextures(1, &mTextureId);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        mTextureId = 0;
    }
}

void Texture::CreateGLTexture()
{
    if (mTextureId)
        return;
    glGenTextures(1, &mTextureId);
    glBindTexture(GL_TEXTURE_2D, mTextureId);
    KRO_CHECK_GL();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    KRO_CHECK_GL();
}

void Texture::LoadPixels(const char* path)
{
    if (!path)
        return;
    delete[] mPixels;
    mPixels = nullptr;
    LoadImageRGBA(path, mPixels, mWidth, mHeight);
}

void Texture::Load(const char* path)
{
    if (!path)
        return;
    LoadPixels(path);
    if (!mPixels)
        return;
    CreateGLTexture();
    Upload();
}

void Texture::Upload()
{
    // A texture whose decode failed has no pixels but may keep an old size; sending a null array of that
    // size would wipe the content it still shows.
    if (!mTextureId || mWidth * mHeight == 0 || !mPixels)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTextureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, mPixels);
    KRO_CHECK_GL();
}

} // namespace KRO
