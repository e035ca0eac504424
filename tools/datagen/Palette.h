#pragma once
// The game's palette. Every generated picture takes its colours from here, so the art reads as one set:
// a dusky night-blue ground, grove greens, warm sand and ember accents, and a rose for the "corrupted" look.
#include "Canvas.h"

namespace KRO::DataGen::Palette
{

inline Color Ink()
{
    return Color::Hex("#1d1b2e");
} // darkest: outlines, backgrounds
inline Color Night()
{
    return Color::Hex("#2b2d4a");
}
inline Color Dusk()
{
    return Color::Hex("#45466e");
}
inline Color Moss()
{
    return Color::Hex("#3f7d5a");
}
inline Color Leaf()
{
    return Color::Hex("#7bbf6a");
}
inline Color Sand()
{
    return Color::Hex("#f2d492");
}
inline Color Ember()
{
    return Color::Hex("#f28f5c");
}
inline Color Rose()
{
    return Color::Hex("#d9596b");
}
inline Color Plum()
{
    return Color::Hex("#7a3b69");
}
inline Color Sky()
{
    return Color::Hex("#6ec1e4");
}
inline Color Cream()
{
    return Color::Hex("#faf3e3");
}

} // namespace KRO::DataGen::Palette
