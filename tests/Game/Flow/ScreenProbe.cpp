// screen_probe <out.png|-> <x0,y0,x1,y1>...: reads what the X display shows (the whole root window) and, for each
// box (pixels, top-left origin, x1 and y1 excluded), prints one line
//   box <i> <mean r> <mean g> <mean b> <colours> <checksum>
// with the box's mean colour, its number of distinct colours and a checksum of its pixels, so a script can tell
// what a part of the screen shows and whether it changed between two probes. With a file name other than "-"
// the whole picture is saved there as a PNG. Exit status 0 on success, 2 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stb_image_write.h>
#include <unordered_set>
#include <vector>

namespace
{

void MaskShape(unsigned long mask, int& shift, int& bits)
{
    shift = bits = 0;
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
        std::fprintf(stderr, "usage: %s <out.png|-> [x0,y0,x1,y1...]\n", argv[0]);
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
    const int width = attributes.width, height = attributes.height;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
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

    for (int i = 2; i < argc; ++i)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4 || x0 < 0 || y0 < 0 || x1 > width ||
            y1 > height || x0 >= x1 || y0 >= y1)
        {
            std::fprintf(stderr, "bad box %s\n", argv[i]);
            return 2;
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
                colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
            }
        const double n = static_cast<double>(x1 - x0) * (y1 - y0);
        std::printf("box %d %.0f %.0f %.0f %zu %016llx\n", i - 2, sum[0] / n, sum[1] / n, sum[2] / n, colours.size(),
                    static_cast<unsigned long long>(checksum));
    }
    if (std::strcmp(argv[1], "-") != 0 && !stbi_write_png(argv[1], width, height, 3, rgb.data(), width * 3))
    {
        std::fprintf(stderr, "%s could not be written\n", argv[1]);
        return 2;
    }
    return 0;
}
