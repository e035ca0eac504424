// screen_probe <out.png|-> [arg...]: reads what the X display shows (the whole root window, so a full-screen game is
// all of it) and prints "colours <n>" for the number of distinct colours in it. Each further argument is either
//   rrggbb       a colour: one line "has <rrggbb> <count>" with the number of its pixels, or
//   x0,y0,x1,y1  a box (pixels, top-left origin, x1 and y1 excluded): one line
//                "box <i> <mean r> <mean g> <mean b> <colours> <checksum>" (i counts the boxes from 0),
// so a script can tell what a part of the screen shows and whether it changed between two reads. With a file
// name other than "-" the whole picture is saved there as a PNG. Exit status 0 on success, 2 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stb_image_write.h>
#include <string>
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

uint32_t Pack(const uint8_t* p)
{
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The whole root window as RGB rows from the top; false when there is no display or it cannot be read.
bool ReadScreen(std::vector<uint8_t>& rgb, int& width, int& height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "no X display\n");
        return false;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
    {
        std::fprintf(stderr, "the screen could not be read\n");
        XCloseDisplay(display);
        return false;
    }
    int rs, rb, gs, gb, bs, bb;
    MaskShape(image->red_mask, rs, rb);
    MaskShape(image->green_mask, gs, gb);
    MaskShape(image->blue_mask, bs, bb);
    width = attributes.width;
    height = attributes.height;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = Channel(pixel, rs, rb);
            out[1] = Channel(pixel, gs, gb);
            out[2] = Channel(pixel, bs, bb);
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

// One "box" line; false for a box that is not inside the picture.
bool PrintBox(const char* text, int index, const std::vector<uint8_t>& rgb, int width, int height)
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (std::sscanf(text, "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4 || x0 < 0 || y0 < 0 || x1 > width || y1 > height ||
        x0 >= x1 || y0 >= y1)
    {
        std::fprintf(stderr, "bad box %s\n", text);
        return false;
    }
    double sum[3] = {0, 0, 0};
    uint64_t checksum = 1469598103934665603ull;
    std::unordered_set<uint32_t> colours;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c)
            {
                sum[c] += p[c];
                checksum = (checksum ^ p[c]) * 1099511628211ull;
            }
            colours.insert(Pack(p));
        }
    const double n = static_cast<double>(x1 - x0) * (y1 - y0);
    std::printf("box %d %.0f %.0f %.0f %zu %016llx\n", index, sum[0] / n, sum[1] / n, sum[2] / n, colours.size(),
                static_cast<unsigned long long>(checksum));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <out.png|-> [rrggbb | x0,y0,x1,y1]...\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!ReadScreen(rgb, width, height))
        return 2;

    std::unordered_set<uint32_t> colours;
    std::map<uint32_t, long> wanted;
    for (int i = 2; i < argc; ++i)
        if (!std::strchr(argv[i], ','))
            wanted[static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 16))] = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
    {
        const uint32_t colour = Pack(&rgb[i]);
        colours.insert(colour);
        auto it = wanted.find(colour);
        if (it != wanted.end())
            ++it->second;
    }
    std::printf("colours %zu\n", colours.size());
    for (const auto& [colour, count] : wanted)
        std::printf("has %06x %ld\n", colour, count);
    int boxes = 0;
    for (int i = 2; i < argc; ++i)
        if (std::strchr(argv[i], ',') && !PrintBox(argv[i], boxes++, rgb, width, height))
            return 2;

    if (std::strcmp(argv[1], "-") != 0 && !stbi_write_png(argv[1], width, height, 3, rgb.data(), width * 3))
    {
        std::fprintf(stderr, "%s could not be written\n", argv[1]);
        return 2;
    }
    return 0;
}
