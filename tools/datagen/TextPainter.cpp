/*
 * Turns a font file into glyph bitmaps and blends them onto a Canvas, with stb_truetype doing the
 * parsing and rasterising. A successful Load must come first; until then measuring gives 0 and
 * drawing does nothing. Measuring and drawing step through the text with the same advance and
 * kerning sums, which lets centred text be placed from its measured width.
 */
#include "TextPainter.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace KRO::DataGen
{

namespace
{
const stbtt_fontinfo* Info(const std::vector<unsigned char>& storage)
{
    return reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}
} // namespace

bool TextPainter::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // stb_truetype keeps a pointer into these bytes, not a copy, so mData has to stay unchanged
    // for as long as mInfo is used.
    mData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    mInfo.assign(sizeof(stbtt_fontinfo), 0);
    const int offset = stbtt_GetFontOffsetForIndex(mData.data(), 0);
    if (mData.empty() || offset < 0 ||
        !stbtt_InitFont(reinterpret_cast<stbtt_fontinfo*>(mInfo.data()), mData.data(), offset))
    {
        // This also drops a font from an earlier Load; an empty mInfo is how the other methods
        // know there is no font.
        mData.clear();
        mInfo.clear();
        return false;
    }
    return true;
}

float TextPainter::Ascent(float pixelHeight) const
{
    if (mInfo.empty())
        return 0;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(Info(mInfo), &ascent, &descent, &gap);
    return static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(Info(mInfo), pixelHeight);
}

float TextPainter::Measure(const std::string& text, float pixelHeight) const
{
    if (mInfo.empty())
        return 0;
    const stbtt_fontinfo* info = Info(mInfo);
    const float scale = stbtt_ScaleForPixelHeight(info, pixelHeight);
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The cast keeps bytes above 127 from turning negative; each byte is looked up as one
        // codepoint.
        const int c = static_cast<unsigned char>(text[i]);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, c, &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            width +=
                static_cast<float>(stbtt_GetCodepointKernAdvance(info, c, static_cast<unsigned char>(text[i + 1]))) *
                scale;
    }
    return width;
}

void TextPainter::Draw(Canvas& canvas, const std::string& text, float x, float baseline, float pixelHeight,
                       const Paint& paint, float letterSpacing) const
{
    if (mInfo.empty())
        return;
    const stbtt_fontinfo* info = Info(mInfo);
    const float scale = stbtt_ScaleForPixelHeight(info, pixelHeight);
    float pen = x;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const int c = static_cast<unsigned char>(text[i]);
        // The whole part picks the pixel and the fraction shifts the glyph inside it: a pen at
        // 10.75 gives 10 and 0.75. With floor, -0.25 gives -1 and 0.75, so the shift is not
        // negative.
        const float ix = std::floor(pen), fx = pen - ix;
        const float iy = std::floor(baseline), fy = baseline - iy;
        int w = 0, h = 0, ox = 0, oy = 0;
        unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(info, scale, scale, fx, fy, c, &w, &h, &ox, &oy);
        // A glyph without an outline, such as a space, has no bitmap, yet the pen still advances
        // below.
        if (bitmap)
        {
            canvas.BlendMask(static_cast<int>(ix) + ox, static_cast<int>(iy) + oy, w, h, bitmap, w, paint);
            stbtt_FreeBitmap(bitmap, nullptr);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, c, &advance, &bearing);
        pen += static_cast<float>(advance) * scale + letterSpacing;
        if (i + 1 < text.size())
            pen += static_cast<float>(stbtt_GetCodepointKernAdvance(info, c, static_cast<unsigned char>(text[i + 1]))) *
                   scale;
    }
}

void TextPainter::DrawCentred(Canvas& canvas, const std::string& text, float cx, float baseline, float pixelHeight,
                              const Paint& paint, float letterSpacing) const
{
    // Draw adds spacing after the last letter too, but that shows nothing, so only the gaps count:
    // 4 letters at 2 pixels give 6. For empty text, size() - 1 would wrap around.
    const float spacing = text.empty() ? 0 : letterSpacing * static_cast<float>(text.size() - 1);
    Draw(canvas, text, cx - (Measure(text, pixelHeight) + spacing) * 0.5f, baseline, pixelHeight, paint, letterSpacing);
}

} // namespace KRO::DataGen
