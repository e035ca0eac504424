/*
 * Trims named images to their visible part, packs them onto as few rows and pages as a simple
 * shelf layout gives, and describes the result as atlas text. Pack does the work from the added
 * entries: it fills the regions, sorts indices to them, then places and draws one page at a time.
 * Find and AtlasText read what Pack left behind, so they are useful only after it has returned
 * true. Entries are kept, so Pack can be run again and starts from empty pages.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>

namespace KRO::DataGen
{

namespace
{
struct Item
{
    size_t index; // into the regions
    int w, h;     // padded-free size to place
};

// Shelf packing into one page of the given size: tallest first, left to right, new shelf when a row is full.
// Returns how many of the items (in order) fit.
size_t PackShelves(std::vector<Item>& items, std::vector<AtlasRegion>& regions, int pageW, int pageH, int pad,
                   int pageIndex)
{
    // x and y mark the next free corner and shelf the tallest item in the row. With pad 2 and a
    // page 64 wide, two 30 x 20 items do not share a row: the first moves x to 34, and 34 + 30 + 2
    // exceeds 64, so the second goes to x 2, y 24.
    int x = pad, y = pad, shelf = 0;
    size_t placed = 0;
    for (const Item& it : items)
    {
        if (x + it.w + pad > pageW)
        {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        // Width is tested again because an item may be too wide even for a fresh row. Stopping at
        // the first misfit keeps the placed items a prefix of the list, which Pack relies on when
        // it draws and erases them.
        if (x + it.w + pad > pageW || y + it.h + pad > pageH)
            break;
        // Positions are written even in trial runs that fail; a later run for the same item
        // overwrites them.
        AtlasRegion& r = regions[it.index];
        r.page = pageIndex;
        r.x = x;
        r.y = y;
        x += it.w + pad;
        shelf = std::max(shelf, it.h);
        ++placed;
    }
    return placed;
}
} // namespace

void AtlasPacker::Add(const std::string& name, const Canvas& image, bool keepWhole)
{
    mEntries.push_back({name, image, keepWhole});
}

// The pointer refers into the region list, so it is valid only until the next Pack.
const AtlasRegion* AtlasPacker::Find(const std::string& name) const
{
    for (const AtlasRegion& r : mRegions)
        if (r.name == name)
            return &r;
    return nullptr;
}

bool AtlasPacker::Pack(const std::string& baseName)
{
    mPages.clear();
    mRegions.clear();
    std::set<std::string> names;
    std::vector<Canvas> cut;
    const int pad = std::max(mOptions.padding, 0);
    for (const Entry& e : mEntries)
    {
        if (!names.insert(e.name).second)
        {
            std::fprintf(stderr, "datagen: atlas %s: region \"%s\" added twice\n", baseName.c_str(), e.name.c_str());
            return false;
        }
        AtlasRegion r;
        r.name = e.name;
        r.originalWidth = e.image.Width();
        r.originalHeight = e.image.Height();
        // The bounds are half-open: x1 and y1 lie one past the last pixel kept, so the size is a
        // plain difference.
        int x0 = 0, y0 = 0, x1 = e.image.Width(), y1 = e.image.Height();
        const bool trim = mOptions.trim && !e.keepWhole;
        if (trim && !e.image.OpaqueBounds(x0, y0, x1, y1))
        {
            // Nothing visible: keep one transparent pixel so the region still exists.
            x0 = y0 = 0;
            x1 = y1 = 1;
        }
        r.width = x1 - x0;
        r.height = y1 - y0;
        r.offsetLeft = x0;
        // Rows count from the top but the atlas offset from the bottom: height 170 with y1 at 160
        // gives 10.
        r.offsetBottom = r.originalHeight - y1;
        // This ensures that any single region fits a full page. With padding 2 and a limit of 64,
        // the largest side allowed is 60.
        if (r.width + 2 * pad > mOptions.maxPageSize || r.height + 2 * pad > mOptions.maxPageSize)
        {
            std::fprintf(stderr, "datagen: atlas %s: region \"%s\" (%dx%d) does not fit a page\n", baseName.c_str(),
                         e.name.c_str(), r.width, r.height);
            return false;
        }
        // The cut images stay parallel to the regions, so one index serves both after sorting.
        cut.push_back(trim ? e.image.Crop(x0, y0, r.width, r.height) : e.image);
        mRegions.push_back(r);
    }

    // Placement order: tallest first, then widest, then name, so the layout depends only on the images.
    std::vector<Item> pending;
    for (size_t i = 0; i < mRegions.size(); ++i)
        pending.push_back({i, mRegions[i].width, mRegions[i].height});
    std::sort(pending.begin(), pending.end(),
              [&](const Item& a, const Item& b)
              {
                  if (a.h != b.h)
                      return a.h > b.h;
                  if (a.w != b.w)
                      return a.w > b.w;
                  return mRegions[a.index].name < mRegions[b.index].name;
              });

    while (!pending.empty())
    {
        // Smallest power-of-two page (width first, then height) that takes everything left; else a full page.
        const int pageIndex = static_cast<int>(mPages.size());
        int pageW = 0, pageH = 0;
        size_t placed = 0;
        // Trial sizes run 16x16, 32x16, 32x32, 64x32 and so on, until one holds everything left.
        for (int size = 16; size <= mOptions.maxPageSize && placed < pending.size(); size *= 2)
        {
            for (int h : {size / 2, size})
            {
                if (h < 16)
                    continue;
                placed = PackShelves(pending, mRegions, size, h, pad, pageIndex);
                if (placed == pending.size())
                {
                    pageW = size;
                    pageH = h;
                    break;
                }
            }
        }
        if (placed < pending.size())
        {
            pageW = pageH = mOptions.maxPageSize;
            placed = PackShelves(pending, mRegions, pageW, pageH, pad, pageIndex);
        }
        // Without progress the pending list would never shrink and the loop would not end.
        if (placed == 0)
            return false;

        AtlasPage page;
        // The first page takes the bare name and later ones count from 2: base.png, base_2.png.
        page.fileName = baseName + (pageIndex == 0 ? "" : "_" + std::to_string(pageIndex + 1)) + ".png";
        page.width = pageW;
        page.height = pageH;
        page.image = Canvas(pageW, pageH);
        for (size_t k = 0; k < placed; ++k)
        {
            const AtlasRegion& r = mRegions[pending[k].index];
            page.image.Draw(cut[pending[k].index], r.x, r.y);
        }
        mPages.push_back(std::move(page));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(placed));
    }
    return true;
}

std::string AtlasPacker::AtlasText() const
{
    std::string text;
    char line[256];
    for (size_t p = 0; p < mPages.size(); ++p)
    {
        const AtlasPage& page = mPages[p];
        if (p)
            text += "\n";
        text += page.fileName + "\n";
        std::snprintf(line, sizeof line, "size: %d, %d\nfilter: Linear, Linear\n", page.width, page.height);
        text += line;
        // Regions are listed under their page in the order they were added, not in placement
        // order.
        for (const AtlasRegion& r : mRegions)
        {
            if (r.page != static_cast<int>(p))
                continue;
            text += r.name + "\n";
            std::snprintf(line, sizeof line, "bounds: %d, %d, %d, %d\n", r.x, r.y, r.width, r.height);
            text += line;
            // The offsets line is written only for trimmed regions; without it a reader takes the
            // packed size as the original size.
            if (r.offsetLeft || r.offsetBottom || r.width != r.originalWidth || r.height != r.originalHeight)
            {
                std::snprintf(line, sizeof line, "offsets: %d, %d, %d, %d\n", r.offsetLeft, r.offsetBottom,
                              r.originalWidth, r.originalHeight);
                text += line;
            }
        }
    }
    return text;
}

} // namespace KRO::DataGen
