#pragma once
// An image decoded to 8-bit RGBA and uploaded as one OpenGL 2D texture.
// Rows are kept bottom row first, the order OpenGL expects, so texture coordinate (0, 0) is the image's
// bottom-left corner. Decoding (LoadPixels) touches no OpenGL state and may run on a worker thread; creating
// and uploading the GL texture must happen on the thread that holds the context.
//
// An upload may be deferred (DeferUpload): the pixels then reach the GL object the first time anybody asks
// for its name through GLName(), which every draw does, so a texture is complete in the first frame that
// draws it and a texture nobody draws never pays for its upload. mTextureId is the bare object, for calls
// that do not read its pixels (filters, deletion).
#include "Engine/Core/KROBase.h"

#include <cstddef>
#include <cstdint>

namespace KRO
{

// The largest image a decode accepts: no side above what a GL texture may have, and at most 256 MB of RGBA.
// No picture of the game comes near; a file claiming more has a damaged header, and decoding it would ask for
// gigabytes before the missing pixel data is noticed.
constexpr int32_t kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(8192) * 8192;

// True when `bytes` begins with the eight-byte PNG signature.
bool StartsAsPng(const uint8_t* bytes, size_t size);

// Decodes `path` into a new RGBA array (width x height x 4 bytes, bottom row first, owned by the caller,
// free with delete[]). Grey and RGB sources come out with alpha 255. False, with the outputs untouched,
// when the file cannot be opened or decoded, is neither a PNG nor a JPEG, or holds an image larger than the limits
// above. PNGs of up to 8 bits a
// channel without colour or gamma chunks go through libpng (quicker), everything else, and any file libpng refuses,
// through stb_image; both give the same pixels.
bool LoadImageRGBA(const char* path, uint8_t*& pixels, int32_t& width, int32_t& height);
// The same decode with stb_image alone: the reference the quick path is checked and measured against.
bool LoadImageRGBAWithStb(const char* path, uint8_t*& pixels, int32_t& width, int32_t& height);

class Texture : public IBase
{
    KRO_RTTI(Texture, IBase)
  public:
    // Creates the GL texture object at once (the context must be current).
    Texture();
    // Frees the pixels and deletes the GL texture.
    ~Texture() override;

    // Generates and configures the GL texture once (repeat wrap, linear filters, no mipmaps).
    void CreateGLTexture();
    // Decode, then create the GL texture if needed and upload. A failed decode keeps the old size and the
    // old GL content but no pixels. A null path does nothing.
    void Load(const char* path);
    // Decode only, no GL call: for the parallel loader's worker threads.
    void LoadPixels(const char* path);
    // Sends the pixels to level 0 on texture unit 0 and leaves the texture bound there. Nothing without a
    // texture object or without pixels. Ends a deferred upload.
    void Upload();
    // Leaves the pixels in memory for the first GLName() to send; no GL call now. Nothing without pixels.
    void DeferUpload();
    bool UploadPending() const { return mbUploadPending; }
    // The GL texture object with its pixels in it: a deferred upload happens here, on the active texture
    // unit, which is left with the texture it had bound. Main thread, context current.
    uint32_t GLName() const;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint8_t* mPixels = nullptr;
    uint32_t mTextureId = 0;

  private:
    void SendPixels() const;

    mutable bool mbUploadPending = false;
};

} // namespace KRO
