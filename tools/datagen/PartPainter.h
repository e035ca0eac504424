#pragma once
// Paints one rig part in world units of the setup pose: shapes are placed where they appear on the standing
// fighter (x left negative, y up, feet at 0), and the painter crops them into a picture and tells where its
// centre sits. So the parts of a fighter line up by construction, whatever their bones.
#include <functional>
#include <string>
#include <vector>

#include "FighterRig.h"
#include "Shapes.h"

namespace KRO::DataGen
{

class PartPainter
{
  public:
    explicit PartPainter(const Look& look) : mLook(look) {}

    // World point / length to the painter's pixel space.
    static Vec2 P(double wx, double wy);
    static float S(double units);

    // Shape builders in world units.
    static Shape Circle(double x, double y, double r);
    static Shape Ellipse(double x, double y, double rx, double ry);
    static Shape Taper(double ax, double ay, double bx, double by, double ra, double rb);
    static Shape Poly(const std::vector<std::pair<double, double>>& points);
    static Shape Box(double x0, double y0, double x1, double y1, double radius);

    // An outlined part with a vertical two-stop fill over its own bounds.
    void Part(const Shape& shape, const Color& top, const Color& bottom);
    void Part(const Shape& shape, const Color& flat) { Part(shape, flat, flat); }
    // Fill only (markings, eyes), optionally with its own outline width.
    void Detail(const Shape& shape, const Color& color, float opacity = 1.0f);
    void Line(double ax, double ay, double bx, double by, double width, const Color& color);
    // Scan lines and shifted blocks over everything painted so far (the corrupted skins).
    void Glitch(const Color& color, unsigned seed, float density = 0.35f);
    void InvertBands(unsigned seed, float density = 0.3f);

    // The picture and its world centre.
    Canvas Picture(double& cx, double& cy) const;

  private:
    using Op = std::function<void(Canvas&, float dx, float dy)>;
    Look mLook;
    std::vector<Op> mOps;
    float mX0 = 1e9f, mY0 = 1e9f, mX1 = -1e9f, mY1 = -1e9f;
    void Grow(const Shape& s, float margin);
};

// A region part from a painting function called once per skin (corrupted = false, then true); shared parts
// call it once and go in the default skin.
RigPart MakePart(const std::string& slot, const std::string& bone, const std::string& region, const Look& look,
                 const std::function<void(PartPainter&, bool corrupted)>& paint, bool perSkin = true);
RigMesh MakeMesh(const std::string& slot, const std::vector<std::string>& bones, const std::string& region,
                 bool horizontal, int columns, const Look& look,
                 const std::function<void(PartPainter&, bool corrupted)>& paint);

} // namespace KRO::DataGen
