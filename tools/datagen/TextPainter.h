#pragma once
// Draws lines of text into a Canvas with a TrueType font (the logos' lettering).
#include <string>
#include <vector>

#include "Canvas.h"

namespace KRO::DataGen
{

class TextPainter
{
  public:
    // Reads the font file; false when it cannot be read or is not a TrueType font.
    bool Load(const std::string& path);

    // Width in pixels of one line of text at the given pixel height (ascent to descent).
    float Measure(const std::string& text, float pixelHeight) const;
    // Distance from the baseline up to the top of the tallest letters, in pixels.
    float Ascent(float pixelHeight) const;
    // Draws one line; (x, baseline) is the left end of the baseline, and letterSpacing adds pixels per letter.
    void Draw(Canvas& canvas, const std::string& text, float x, float baseline, float pixelHeight, const Paint& paint,
              float letterSpacing = 0) const;
    // Same, centred horizontally on cx.
    void DrawCentred(Canvas& canvas, const std::string& text, float cx, float baseline, float pixelHeight,
                     const Paint& paint, float letterSpacing = 0) const;

  private:
    std::vector<unsigned char> mData;
    std::vector<unsigned char> mInfo; // stbtt_fontinfo, kept opaque so the header stays light
};

} // namespace KRO::DataGen
