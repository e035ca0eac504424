#include "Engine/Graphics/KROTexture.h"

#include "Engine/Core/KRODiagnostics.h"

#include <GL/glew.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <stb_image.h>
#include <vector>

namespace KRO
{

namespace
{

// The PNG chunks that ask a decoder for colour or gamma conversion. stb_image ignores them; libpng's
// simplified reader would convert the pixels, so a file carrying one is left to stb_image.
bool IsColourChunk(const uint8_t* type)
{
    static const char* const kChunks[] = {"gAMA", "cHRM", "iCCP", "sRGB", "sBIT"};
    for (const char* chunk : kChunks)
        if (std::memcmp(type, chunk, 4) == 0)
            return true;
    return false;
}

// True when libpng reads this file to the very pixels stb_image gives: a PNG of at most 8 bits a channel
// (16-bit samples would be treated as linear light and converted) without colour or gamma chunks before its
// image data.
bool LibpngMatchesStb(const std::vector<uint8_t>& file)
{
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (file.size() < 8 + 8 + 13 || std::memcmp(file.data(), kSignature, 8) != 0)
        return false;
    size_t at = 8;
    bool first = true;
    while (at + 8 <= file.size())
    {
        const uint8_t* chunk = file.data() + at;
        const size_t length = (size_t(chunk[0]) << 24) | (size_t(chunk[1]) << 16) | (size_t(chunk[2]) << 8) | chunk[3];
        const uint8_t* type = chunk + 4;
        if (first)
        {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 13 || at + 8 + length > file.size())
                return false;
            if (chunk[8 + 8] > 8) // bit depth
                return false;
            first = false;
        }
        else if (std::memcmp(type, "IDAT", 4) == 0)
            return true;
        else if (IsColourChunk(type))
            return false;
        if (length > file.size())
            return false;
        at += 12 + length;
    }
    return false;
}

bool WithinImageLimits(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// libpng's inflate and filters are several times quicker than stb_image's. False, with nothing allocated,
// when libpng cannot read the file to the end: a damaged PNG then goes to stb_image, which fails it or, for
// a mere checksum fault, reads it as it always did.
bool DecodeWithLibpng(const std::vector<uint8_t>& file, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    const uint64_t bytes = uint64_t(image.width) * uint64_t(image.height) * 4u;
    if (!WithinImageLimits(image.width, image.height))
    {
        png_image_free(&image);
        return false;
    }
    auto* out = new uint8_t[bytes];
    // A negative stride stores the rows bottom-up, the order the texture keeps.
    const png_int_32 stride = -static_cast<png_int_32>(image.width * 4u);
    if (!png_image_finish_read(&image, nullptr, out, stride, nullptr))
    {
        png_image_free(&image);
        delete[] out;
        return false;
    }
    pixels = out;
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    return true;
}

bool DecodeWithStb(const std::vector<uint8_t>& file, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    if (file.size() > size_t(INT32_MAX))
        return false;
    int w = 0;
    int h = 0;
    int channels = 0;
    // stb_image allocates the whole declared size before it reads the pixel data (a 29-byte file can claim
    // 65535 x 65535), so the size is checked first.
    if (!stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels) ||
        !WithinImageLimits(w, h))
        return false;
    // stb's own vertical flip stays off: the rows are reversed below, so the global flag is only read and
    // the worker threads never race on it.
    stbi_uc* decoded = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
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

} // namespace

bool LoadImageRGBA(const char* path, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    if (!path)
        return false;
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file))
        return false;
    if (LibpngMatchesStb(file) && DecodeWithLibpng(file, pixels, width, height))
        return true;
    return DecodeWithStb(file, pixels, width, height);
}

bool LoadImageRGBAWithStb(const char* path, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    if (!path)
        return false;
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file))
        return false;
    return DecodeWithStb(file, pixels, width, height);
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
