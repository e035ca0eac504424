#include "Engine/Animation/spine/Atlas.h"

#include <cerrno>
#include <cstdint>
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

// The atlas text as trimmed lines, a cursor on them and the entry ("key: values") last split.
struct AtlasLines
{
    Vector<String> lines;
    size_t at = 0;
    String key;
    Vector<String> values;

    bool Done() const { return at >= lines.size(); }
    const String& Line() const { return lines[at]; }
    // Whether the line under the cursor is an entry; it is then split into key and values.
    bool Entry() { return !Done() && SplitEntry(Line(), key, values); }
    // The first `count` values as integers.
    bool Ints(size_t count, int* out) const
    {
        if (values.size() < count)
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!ParseInt(values[i], out[i]))
                return false;
        return true;
    }
};

AtlasLines SplitLines(const char* data, size_t length)
{
    AtlasLines text;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
        if (i == length || data[i] == '\n')
        {
            text.lines.push_back(Trim(String(data + start, i - start)));
            start = i + 1;
        }
    return text;
}

// Header entries before the first page name carry nothing we use.
void SkipHeader(AtlasLines& text)
{
    while (!text.Done() && (text.Line().empty() || text.Line().find(':') != String::npos))
        ++text.at;
}

// One entry under a page name; what is wrong with it, or nothing.
String ReadPageEntry(const AtlasLines& text, AtlasPage& page)
{
    const String& key = text.key;
    const Vector<String>& values = text.values;
    if (key == "size")
    {
        int wh[2];
        if (!text.Ints(2, wh) || wh[0] < 0 || wh[1] < 0)
            return "bad page size";
        page.width = wh[0];
        page.height = wh[1];
    }
    else if (key == "filter")
    {
        if (values.size() < 2)
            return "filter needs two values";
        page.minFilter = ParseFilter(values[0]);
        page.magFilter = ParseFilter(values[1]);
    }
    else if (key == "repeat")
    {
        page.uWrap = values[0].find('x') != String::npos ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
        page.vWrap = values[0].find('y') != String::npos ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
    }
    else if (key == "pma")
        page.pma = values[0] == "true";
    // "format" and anything else: not needed to draw.
    return String();
}

// One entry under a region name; what is wrong with it, or nothing. hasSize is set by the entries that give
// the region its size.
String ReadRegionEntry(const AtlasLines& text, AtlasRegion& region, bool& hasSize)
{
    const String& key = text.key;
    const Vector<String>& values = text.values;
    int v[4];
    if (key == "bounds")
    {
        if (!text.Ints(4, v) || v[2] < 0 || v[3] < 0)
            return "bad bounds";
        region.x = v[0];
        region.y = v[1];
        region.width = v[2];
        region.height = v[3];
        hasSize = true;
    }
    else if (key == "xy")
    {
        if (!text.Ints(2, v))
            return "bad xy";
        region.x = v[0];
        region.y = v[1];
    }
    else if (key == "size")
    {
        if (!text.Ints(2, v) || v[0] < 0 || v[1] < 0)
            return "bad size";
        region.width = v[0];
        region.height = v[1];
        hasSize = true;
    }
    else if (key == "offsets")
    {
        if (!text.Ints(4, v) || v[2] < 0 || v[3] < 0)
            return "bad offsets";
        region.offsetX = v[0];
        region.offsetY = v[1];
        region.originalWidth = v[2];
        region.originalHeight = v[3];
    }
    else if (key == "offset")
    {
        if (!text.Ints(2, v))
            return "bad offset";
        region.offsetX = v[0];
        region.offsetY = v[1];
    }
    else if (key == "orig")
    {
        if (!text.Ints(2, v) || v[0] < 0 || v[1] < 0)
            return "bad orig";
        region.originalWidth = v[0];
        region.originalHeight = v[1];
    }
    else if (key == "rotate")
    {
        if (values[0] == "true")
            region.degrees = 90;
        else if (values[0] == "false")
            region.degrees = 0;
        else if (!ParseInt(values[0], region.degrees))
            return "bad rotate";
        region.rotate = region.degrees == 90;
    }
    else if (key == "index")
    {
        if (!ParseInt(values[0], region.index))
            return "bad index";
    }
    // "split", "pad" and others: nine-patch data we do not draw.
    return String();
}

// What a region's entries leave open: the original size defaults to the packed one, and the UVs follow from
// the page size (all zero while that is unknown, rather than a division by zero).
void FinishRegion(AtlasRegion& region, const AtlasPage& page)
{
    if (region.originalWidth == 0 && region.originalHeight == 0)
    {
        region.originalWidth = region.width;
        region.originalHeight = region.height;
    }
    if (page.width > 0 && page.height > 0)
    {
        const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        const bool quarter = region.degrees == 90 || region.degrees == 270;
        const int packedW = quarter ? region.height : region.width;
        const int packedH = quarter ? region.width : region.height;
        // Wide sums: a position and a size may each be near the integer limit.
        region.u = static_cast<float>(region.x) / pw;
        region.v = static_cast<float>(region.y) / ph;
        region.u2 = static_cast<float>(static_cast<int64_t>(region.x) + packedW) / pw;
        region.v2 = static_cast<float>(static_cast<int64_t>(region.y) + packedH) / ph;
    }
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
    AtlasLines text = SplitLines(data, length);
    auto fail = [&](const String& what)
    {
        mError = "Atlas line " + std::to_string(text.at + 1) + ": " + what;
        clear();
    };

    SkipHeader(text);
    while (!text.Done())
    {
        if (text.Line().empty())
        {
            ++text.at;
            continue;
        }
        AtlasPage* page = new AtlasPage(text.Line());
        page->index = static_cast<int>(mPages.size());
        mPages.push_back(page);
        for (++text.at; text.Entry(); ++text.at)
            if (const String error = ReadPageEntry(text, *page); !error.empty())
                return fail(error);
        page->texturePath = dir.empty() ? page->name : dir + "/" + page->name;
        // The loader may replace the size with the real image's, and the UVs below must use that size.
        if (mLoader && mCreateTexture)
        {
            mLoader->load(*page, page->texturePath);
            mLoadedPages = mPages.size();
        }

        // Regions until a blank line ends the page.
        while (!text.Done() && !text.Line().empty())
        {
            if (text.Line().find(':') != String::npos)
                return fail("expected a region name");
            AtlasRegion* region = new AtlasRegion();
            mRegions.push_back(region);
            region->name = text.Line();
            region->page = page;
            bool hasSize = false;
            for (++text.at; text.Entry(); ++text.at)
                if (const String error = ReadRegionEntry(text, *region, hasSize); !error.empty())
                    return fail(error);
            if (!hasSize)
                return fail("region '" + region->name + "' has no size");
            FinishRegion(*region, *page);
        }
    }
}

} // namespace spine
