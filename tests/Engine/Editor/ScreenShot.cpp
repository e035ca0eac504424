// screenshot <out.png>: saves what the X display shows (the whole root window, so a full-screen game is all of
// it) as a PNG and prints "colours <n>" for the number of distinct colours in it, and "has <rrggbb> <count>"
// for each colour given after the file name. Exit status 0 when the picture was saved, 2 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stb_image_write.h>
#include <unordered_set>
#include <vector>

namespace
{

// The position of the lowest set bit and the width of the mask, for any TrueColor layout.
void MaskShape(unsigned long mask, int& shift, int& bits)
{
    shift = 0;
    bits = 0;
    if (!mask)
        return;
    while (!(mask & 1))
    {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1)
    {
        mask >>= 1;
        ++bits;
    }
}

uint8_t Channel(unsigned long pixel, int shift, int bits)
{
    if (bits == 0)
        return 0;
    const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
    return static_cast<uint8_t>(value * 255 / ((1ul << bits) - 1));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <out.png> [rrggbb...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
    {
        std::fprintf(stderr, "the screen could not be read\n");
        return 2;
    }
    int rs, rb, gs, gb, bs, bb;
    MaskShape(image->red_mask, rs, rb);
    MaskShape(image->green_mask, gs, gb);
    MaskShape(image->blue_mask, bs, bb);

    const int width = attributes.width;
    const int height = attributes.height;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    std::unordered_set<uint32_t> colours;
    std::map<uint32_t, long> wanted;
    for (int i = 2; i < argc; ++i)
        wanted[static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 16))] = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = Channel(pixel, rs, rb);
            out[1] = Channel(pixel, gs, gb);
            out[2] = Channel(pixel, bs, bb);
            const uint32_t colour = (uint32_t(out[0]) << 16) | (uint32_t(out[1]) << 8) | out[2];
            colours.insert(colour);
            auto it = wanted.find(colour);
            if (it != wanted.end())
                ++it->second;
        }
    XDestroyImage(image);
    XCloseDisplay(display);

    if (!stbi_write_png(argv[1], width, height, 3, rgb.data(), width * 3))
    {
        std::fprintf(stderr, "%s could not be written\n", argv[1]);
        return 2;
    }
    std::printf("colours %zu\n", colours.size());
    for (const auto& [colour, count] : wanted)
        std::printf("has %06x %ld\n", colour, count);
    return 0;
}
