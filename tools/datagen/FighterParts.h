#pragma once
// Small helpers the four fighters' painters share: a two-skin colour, limb parts between joints, and the
// standard draw order of the body with a character's extra slots slotted in.
#include <string>
#include <vector>

#include "Humanoid.h"
#include "PartPainter.h"

namespace KRO::DataGen
{

// A colour per skin.
struct Tone
{
    Color neutral, corrupted;
    const Color& operator()(bool corrupted_) const { return corrupted_ ? corrupted : neutral; }
};

inline Tone MakeTone(const char* neutral, const char* corrupted)
{
    return {Color::Hex(neutral), Color::Hex(corrupted)};
}

// A limb segment from a to b, thick ra at a and rb at b, shaded from `top` to `bottom`.
inline RigPart Limb(const std::string& slot, const std::string& bone, const Look& look, const Point& a, const Point& b,
                    double ra, double rb, const Tone& top, const Tone& bottom, bool perSkin = true,
                    const Tone* glitch = nullptr, unsigned seed = 1)
{
    return MakePart(
        slot, bone, slot, look,
        [=](PartPainter& p, bool c)
        {
            p.Part(PartPainter::Taper(a.x, a.y, b.x, b.y, ra, rb), top(c), bottom(c));
            if (c && glitch)
                p.Glitch((*glitch)(c), seed);
        },
        perSkin);
}

inline Point Mid(const Point& a, const Point& b, double t = 0.5)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace KRO::DataGen
