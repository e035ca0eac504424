#include "Engine/Graphics/KROTexture.h"

#include "Engine/Core/KRODiagnostics.h"

#include <GL/glew.h>
#include <csetjmp>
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
    if (file.size() < 8 + 8 + 13 || !StartsAsPng(file.data(), file.size()))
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

struct MemoryReader
{
    const uint8_t* mData;
    size_t mSize;
    size_t mAt;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->mSize - reader->mAt)
        png_error(png, "read past the end of the file");
    std::memcpy(out, reader->mData + reader->mAt, length);
    reader->mAt += length;
}

[[noreturn]] void FailDecode(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Rows straight into `out`, bottom row first. An error comes back through longjmp, so this frame holds no
// object with a destructor: whatever it allocated (`out`, `rows`) is handed out at once and freed by the
// caller, also on failure.
bool ReadRowsWithLibpng(png_structp png, png_infop info, MemoryReader* reader, uint8_t** out, png_bytep** rows,
                        png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    // stb_image checks neither the chunk CRCs nor the zlib checksum, and gives the pixels of a file whose
    // checksums are wrong; reading such a file the same way keeps the two decoders in step, and the
    // checksum is a tenth of the decode.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    // The sizes are checked before anything of that size is allocated.
    if (!WithinImageLimits(w, h) || png_get_bit_depth(png, info) > 8)
        return false;
    // Everything to 8-bit RGBA: palettes and small grey depths expanded, transparency keys to alpha, grey
    // copied into red, green and blue, opaque alpha added where the file has none.
    png_set_expand(png);
    if (!(colour & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4u)
        return false;
    *out = new uint8_t[size_t(w) * size_t(h) * 4u];
    *rows = new png_bytep[h];
    for (png_uint_32 y = 0; y < h; ++y)
        (*rows)[y] = *out + size_t(h - 1 - y) * size_t(w) * 4u;
    png_read_image(png, *rows);
    png_read_end(png, nullptr);
    *width = w;
    *height = h;
    return true;
}

// libpng's inflate and filters are several times quicker than stb_image's. False, with nothing allocated,
// when libpng cannot read the file to the end: a damaged PNG then goes to stb_image, which fails it.
bool DecodeWithLibpng(const std::vector<uint8_t>& file, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailDecode, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{file.data(), file.size(), 0};
    uint8_t* out = nullptr;
    png_bytep* rows = nullptr;
    png_uint_32 w = 0, h = 0;
    const bool ok = ReadRowsWithLibpng(png, info, &reader, &out, &rows, &w, &h);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    if (!ok)
    {
        delete[] out;
        return false;
    }
    pixels = out;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// The formats the texture importer takes (".png" and ".jpg"), told by their first bytes. stb_image reads many
// more, guessing some (TGA) from a header alone, and not all of those readers are safe with damaged files (a
// 16-bit PNM of 14 bytes reads outside its buffer), so a file of any other kind is refused as damaged.
bool IsPngOrJpeg(const std::vector<uint8_t>& file)
{
    static const uint8_t kJpeg[3] = {0xff, 0xd8, 0xff};
    return StartsAsPng(file.data(), file.size()) || (file.size() >= 3 && std::memcmp(file.data(), kJpeg, 3) == 0);
}

bool DecodeWithStb(const std::vector<uint8_t>& file, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    if (file.size() > size_t(INT32_MAX) || !IsPngOrJpeg(file))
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

bool StartsAsPng(const uint8_t* bytes, size_t size)
{
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    return bytes && size >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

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
    SendPixels();
}

void Texture::DeferUpload()
{
    if (mTextureId && mWidth * mHeight != 0 && mPixels)
        mbUploadPending = true;
}

uint32_t Texture::GLName() const
{
    if (mbUploadPending)
    {
        // Called in the middle of a draw's state set-up: whatever the active unit holds is put back.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, mTextureId);
        SendPixels();
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    return mTextureId;
}

void Texture::SendPixels() const
{
    mbUploadPending = false;
    if (!mTextureId || mWidth * mHeight == 0 || !mPixels)
        return;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, mPixels);
    KRO_CHECK_GL();
}

} // namespace KRO
