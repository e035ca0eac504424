#pragma once
// Common ground of our skeleton runtime: the root type, the string and list types, and the RGBA colour.
// The runtime is plain C++ with no graphics calls; the engine draws what it computes.

#include <string>
#include <vector>

namespace spine
{

using String = std::string;
template <typename T> using Vector = std::vector<T>;

// Root of the runtime's polymorphic objects (texture loaders, attachments, listeners).
class SpineObject
{
  public:
    SpineObject() = default;
    SpineObject(const SpineObject&) = delete;
    SpineObject& operator=(const SpineObject&) = delete;
    virtual ~SpineObject() = default;
};

// Straight-alpha colour, every channel 0..1.
struct Color
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    Color& set(float red, float green, float blue, float alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
        return *this;
    }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

} // namespace spine
