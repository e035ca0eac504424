#include "Engine/Animation/spine/Atlas.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace spine
{

AtlasPage::~AtlasPage()
{
    if (mRendererObject && mDispose)
        mDispose(mRendererObject);
}

void AtlasPage::setRendererObject(void* rendererObject, DisposeRendererObject dispose)
{
    if (mRendererObject && mRendererObject != rendererObject && mDispose)
        mDispose(mRendererObject);
    mRendererObject = rendererObject;
    mDispose = dispose;
}

namespace
{

String Trim(const String& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

// "key: a, b, c" -> key and up to four trimmed values. False for a line without a colon.
bool SplitEntry(const String& line, String& key, Vector<String>& values)
{
    size_t colon = line.find(':');
    if (colon == String::npos)
        return false;
    key = Trim(line.substr(0, colon));
    values.clear();
    String rest = line.substr(colon + 1);
    size_t start = 0;
    while (values.size() < 4)
    {
        size_t comma = rest.find(',', start);
        values.push_back(Trim(rest.substr(start, comma == String::npos ? String::npos : comma - start)));
        if (comma == String::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool ParseInt(const String& s, int& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -1000000000L || v > 1000000000L)
        return false;
    out = static_cast<int>(v);
    return true;
}

TextureFilter ParseFilter(const String& s)
{
    static const char* const names[] = {
        "Nearest",           "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest", "MipMapNearestLinear",
        "MipMapLinearLinear"};
    for (int i = 0; i < 7; ++i)
        if (s == names[i])
            return static_cast<TextureFilter>(i + 1);
    return TextureFilter_Unknown;
}

} // namespace

Atlas::Atlas(const String& path, TextureLoader* loader, bool createTexture)
    : mLoader(loader), mCreateTexture(createTexture)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        mError = "Cannot read atlas file: " + path;
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    String data = text.str();
    size_t slash = path.find_last_of("/\\");
    parse(data.data(), data.size(), slash == String::npos ? String() : path.substr(0, slash));
}

Atlas::Atlas(const char* data, int length, const String& dir, TextureLoader* loader, bool createTexture)
    : mLoader(loader), mCreateTexture(createTexture)
{
    if (!data || length < 0)
    {
        mError = "No atlas text";
        return;
    }
    parse(data, static_cast<size_t>(length), dir);
}

Atlas::~Atlas()
{
    clear();
}

void Atlas::clear()
{
    for (AtlasRegion* region : mRegions)
        delete region;
    mRegions.clear();
    for (size_t i = 0; i < mPages.size(); ++i)
    {
        if (mLoader && mCreateTexture && i < mLoadedPages)
            mLoader->unload(mPages[i]->getRendererObject());
        delete mPages[i];
    }
    mPages.clear();
    mLoadedPages = 0;
}

AtlasRegion* Atlas::findRegion(const String& name) const
{
    for (AtlasRegion* region : mRegions)
        if (region->name == name)
            return region;
    return nullptr;
}

void Atlas::parse(const char* data, size_t length, const String& dir)
{
    Vector<String> lines;
    {
        size_t start = 0;
        for (size_t i = 0; i <= length; ++i)
        {
            if (i == length || data[i] == '\n')
            {
                lines.push_back(Trim(String(data + start, i - start)));
                start = i + 1;
            }
        }
    }

    size_t li = 0;
    const size_t n = lines.size();
    String key;
    Vector<String> values;
    auto fail = [&](const String& what)
    {
        mError = "Atlas line " + std::to_string(li + 1) + ": " + what;
        clear();
    };
    auto ints = [&](size_t count, int* out)
    {
        if (values.size() < count)
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!ParseInt(values[i], out[i]))
                return false;
        return true;
    };

    // Header entries before the first page name carry nothing we use.
    while (li < n && (lines[li].empty() || lines[li].find(':') != String::npos))
        ++li;

    while (li < n)
    {
        if (lines[li].empty())
        {
            ++li;
            continue;
        }
        AtlasPage* page = new AtlasPage(lines[li]);
        page->index = static_cast<int>(mPages.size());
        mPages.push_back(page);
        ++li;
        for (; li < n && SplitEntry(lines[li], key, values); ++li)
        {
            if (key == "size")
            {
                int wh[2];
                if (!ints(2, wh) || wh[0] < 0 || wh[1] < 0)
                    return fail("bad page size");
                page->width = wh[0];
                page->height = wh[1];
            }
            else if (key == "filter")
            {
                if (values.size() < 2)
                    return fail("filter needs two values");
                page->minFilter = ParseFilter(values[0]);
                page->magFilter = ParseFilter(values[1]);
            }
            else if (key == "repeat")
            {
                page->uWrap = values[0].find('x') != String::npos ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
                page->vWrap = values[0].find('y') != String::npos ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
            }
            else if (key == "pma")
                page->pma = values[0] == "true";
            // "format" and anything else: not needed to draw.
        }
        page->texturePath = dir.empty() ? page->name : dir + "/" + page->name;
        // The loader may replace the size with the real image's, and the UVs below must use that size.
        if (mLoader && mCreateTexture)
        {
            mLoader->load(*page, page->texturePath);
            mLoadedPages = mPages.size();
        }

        // Regions until a blank line ends the page.
        while (li < n && !lines[li].empty())
        {
            if (lines[li].find(':') != String::npos)
                return fail("expected a region name");
            AtlasRegion* region = new AtlasRegion();
            mRegions.push_back(region);
            region->name = lines[li];
            region->page = page;
            ++li;
            bool hasSize = false;
            for (; li < n && SplitEntry(lines[li], key, values); ++li)
            {
                int v[4];
                if (key == "bounds")
                {
                    if (!ints(4, v) || v[2] < 0 || v[3] < 0)
                        return fail("bad bounds");
                    region->x = v[0];
                    region->y = v[1];
                    region->width = v[2];
                    region->height = v[3];
                    hasSize = true;
                }
                else if (key == "xy")
                {
                    if (!ints(2, v))
                        return fail("bad xy");
                    region->x = v[0];
                    region->y = v[1];
                }
                else if (key == "size")
                {
                    if (!ints(2, v) || v[0] < 0 || v[1] < 0)
                        return fail("bad size");
                    region->width = v[0];
                    region->height = v[1];
                    hasSize = true;
                }
                else if (key == "offsets")
                {
                    if (!ints(4, v) || v[2] < 0 || v[3] < 0)
                        return fail("bad offsets");
                    region->offsetX = v[0];
                    region->offsetY = v[1];
                    region->originalWidth = v[2];
                    region->originalHeight = v[3];
                }
                else if (key == "offset")
                {
                    if (!ints(2, v))
                        return fail("bad offset");
                    region->offsetX = v[0];
                    region->offsetY = v[1];
                }
                else if (key == "orig")
                {
                    if (!ints(2, v) || v[0] < 0 || v[1] < 0)
                        return fail("bad orig");
                    region->originalWidth = v[0];
                    region->originalHeight = v[1];
                }
                else if (key == "rotate")
                {
                    if (values[0] == "true")
                        region->degrees = 90;
                    else if (values[0] == "false")
                        region->degrees = 0;
                    else if (!ParseInt(values[0], region->degrees))
                        return fail("bad rotate");
                    region->rotate = region->degrees == 90;
                }
                else if (key == "index")
                {
                    if (!ParseInt(values[0], region->index))
                        return fail("bad index");
                }
                // "split", "pad" and others: nine-patch data we do not draw.
            }
            if (!hasSize)
                return fail("region '" + region->name + "' has no size");
            if (region->originalWidth == 0 && region->originalHeight == 0)
            {
                region->originalWidth = region->width;
                region->originalHeight = region->height;
            }
            // A page whose size is unknown gives all-zero UVs rather than a division by zero.
            if (page->width > 0 && page->height > 0)
            {
                const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
                const bool quarter = region->degrees == 90 || region->degrees == 270;
                const int packedW = quarter ? region->height : region->width;
                const int packedH = quarter ? region->width : region->height;
                region->u = region->x / pw;
                region->v = region->y / ph;
                region->u2 = (region->x + packedW) / pw;
                region->v2 = (region->y + packedH) / ph;
            }
        }
    }
}

} // namespace spine
