/*
 * Walks a TrueType file the way the rasteriser will and returns the first reason not to bake it,
 * or an empty string. CheckTrueTypeFile drives one Font object: Open locates the tables and sets
 * the scale, then each wanted code is turned into a glyph, and each distinct glyph has its
 * metrics, box and outline read before the kerning tables are checked. Open has to come first,
 * since the other methods use the offsets, glyph count and formats it stores. Reads go through
 * bounds-checked helpers that throw Refused, which CheckTrueTypeFile turns into the returned text.
 */
#include "Engine/Graphics/KROFontCheck.h"

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace KRO
{

namespace
{

// Bounds that no font we would bake comes near; past them the baking would take the time or memory of an
// attack rather than of a font.
constexpr size_t kMaxFileBytes = 64u << 20;
// The top glyph is depth 0, so parts may sit up to eight levels below it. No list of visited
// glyphs is kept: this limit is what ends a composite that names itself.
constexpr int kMaxCompositeDepth = 8;
constexpr size_t kMaxGlyphVertices = 1u << 14;
constexpr size_t kMaxWork = 1u << 22; // points and components read over the whole check
// Caps the number of GPOS lookups and, separately, the pair subtables summed over all of them.
constexpr int kMaxKerningSubtables = 1024;
// Outlines are rasterised in pixels; a point this far out is no glyph of a 96-pixel font.
constexpr float kMaxPixelCoordinate = 4096.0f;

// Thrown by the checks and caught in CheckTrueTypeFile. The text is a string literal, so the
// pointer stays valid while the stack unwinds.
struct Refused
{
    const char* why;
};

// A position and its control point in font units, 16 bits wide like the rasteriser's own.
struct Vertex16
{
    int16_t x, y, cx, cy;
    bool point = true; // false for the stand-in of a straight segment's control point
};

struct GlyphBox
{
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Holds(const Vertex16& v) const { return v.x >= xMin && v.x <= xMax && v.y >= yMin && v.y <= yMax; }
};

// Borrows the bytes, which must outlive it. Table offsets are kept as positions from the start of
// the file, with 0 meaning that the table is missing.
class Font
{
  public:
    Font(const unsigned char* bytes, size_t size) : mBytes(bytes), mSize(size) {}

    void Open(float pixelHeight);
    int GlyphOfCode(int code) const;
    void CheckHorizontalMetrics(int glyph) const;
    // The glyph's outline as the rasteriser builds it (stbtt_GetGlyphShape), checked on the way.
    std::vector<Vertex16> Shape(int glyph, int depth);
    // The glyph's box from its header, refused when its minimum lies past its maximum; an empty glyph has none.
    bool CheckBox(int glyph, GlyphBox& box) const;
    void CheckKerning(const std::vector<int>& glyphs) const;

    // Pixels per font unit.
    float mScale = 0.0f;

  private:
    void Need(uint64_t offset, uint64_t bytes, const char* why) const
    {
        // The first test keeps the subtraction from wrapping, and subtracting avoids a sum that
        // could overflow. In a 100-byte file, 4 bytes at offset 98 fail because only 2 are left; 0
        // bytes at offset 100 pass.
        if (offset > mSize || bytes > mSize - offset)
            throw Refused{why};
    }
    uint8_t U8(uint64_t at, const char* why) const
    {
        Need(at, 1, why);
        return mBytes[at];
    }
    uint16_t U16(uint64_t at, const char* why) const
    {
        Need(at, 2, why);
        // Font files are big-endian: the bytes 1 and 2 read as 258.
        return static_cast<uint16_t>(mBytes[at] << 8 | mBytes[at + 1]);
    }
    int16_t S16(uint64_t at, const char* why) const { return static_cast<int16_t>(U16(at, why)); }
    uint32_t U32(uint64_t at, const char* why) const
    {
        Need(at, 4, why);
        // Each byte is widened to unsigned first, because shifting a promoted int by 24 would
        // reach its sign bit.
        return static_cast<uint32_t>(mBytes[at]) << 24 | static_cast<uint32_t>(mBytes[at + 1]) << 16 |
               static_cast<uint32_t>(mBytes[at + 2]) << 8 | mBytes[at + 3];
    }
    bool Tag(uint64_t at, const char* tag) const
    {
        Need(at, 4, "the file ends inside a table tag");
        return mBytes[at] == tag[0] && mBytes[at + 1] == tag[1] && mBytes[at + 2] == tag[2] && mBytes[at + 3] == tag[3];
    }
    uint32_t FindTable(const char* tag) const;
    // stbtt__GetGlyfOffset: -1 for an empty or unknown glyph.
    int64_t GlyfOffset(int glyph) const;
    // The total runs on over all glyphs and is never reset, so a part shared by many composites is
    // paid for each time it is read.
    void Spend(size_t work)
    {
        mWork += work;
        if (mWork > kMaxWork)
            throw Refused{"the glyph outlines are too large"};
    }

    const unsigned char* mBytes;
    size_t mSize;
    // Where the table directory starts: 0 for a single font, the first font's offset in a
    // collection. Table offsets do not add it, as they count from the start of the file.
    uint32_t mStart = 0;
    uint32_t mCmap = 0, mLoca = 0, mHead = 0, mGlyf = 0, mHhea = 0, mHmtx = 0, mKern = 0, mGpos = 0;
    uint32_t mIndexMap = 0;
    int mNumGlyphs = 0;
    // 0 means loca holds 16-bit halved offsets, 1 means 32-bit ones; from 2 up, GlyfOffset finds
    // no outline at all.
    int mLocFormat = 0;
    size_t mWork = 0;
};

uint32_t Font::FindTable(const char* tag) const
{
    const uint32_t count = U16(uint64_t{mStart} + 4, "the file ends inside its header");
    const uint64_t directory = uint64_t{mStart} + 12;
    // A directory record is 16 bytes: tag, checksum, offset and length. Checking them together up
    // front means that the reads in the loop cannot fail.
    Need(directory, 16ull * count, "the table directory passes the end of the file");
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint64_t at = directory + 16ull * i;
        if (!Tag(at, tag))
            continue;
        const uint32_t offset = U32(at + 8, "the table directory passes the end of the file");
        const uint32_t length = U32(at + 12, "the table directory passes the end of the file");
        // An offset of 0 reads as a missing table to the rasteriser, as it does here.
        if (offset != 0)
            Need(offset, length, "a table passes the end of the file");
        // The first record with the tag decides, even when its offset is 0.
        return offset;
    }
    return 0;
}

void Font::Open(float pixelHeight)
{
    // Must precede the signature test, which reads the first four bytes directly.
    if (mSize < 12)
        throw Refused{"the file is too short for a font"};
    if (mSize > kMaxFileBytes)
        throw Refused{"the file is too large for a font"};
    // "OTTO" passes here, but such a font usually carries its outlines in another table and is
    // then refused below for lacking glyf and loca.
    const bool single = (mBytes[0] == '1' && mBytes[1] == 0 && mBytes[2] == 0 && mBytes[3] == 0) || Tag(0, "typ1") ||
                        Tag(0, "OTTO") || Tag(0, "true") ||
                        (mBytes[0] == 0 && mBytes[1] == 1 && mBytes[2] == 0 && mBytes[3] == 0);
    if (single)
        mStart = 0;
    else if (Tag(0, "ttcf"))
    {
        const uint32_t version = U32(4, "the collection header is cut short");
        if (version != 0x00010000 && version != 0x00020000)
            throw Refused{"the collection has an unknown version"};
        // Read as signed, so a count of 2^31 or more is refused along with 0.
        if (static_cast<int32_t>(U32(8, "the collection header is cut short")) < 1)
            throw Refused{"the collection holds no font"};
        mStart = U32(12, "the collection header is cut short");
        if (mStart > mSize)
            throw Refused{"the collection's first font lies past the end of the file"};
    }
    else
        throw Refused{"the file is not a TrueType font"};

    mCmap = FindTable("cmap");
    mLoca = FindTable("loca");
    mHead = FindTable("head");
    mGlyf = FindTable("glyf");
    mHhea = FindTable("hhea");
    mHmtx = FindTable("hmtx");
    mKern = FindTable("kern");
    mGpos = FindTable("GPOS");
    if (!mCmap || !mHead || !mHhea || !mHmtx)
        throw Refused{"a required table (cmap, head, hhea or hmtx) is missing"};
    if (!mGlyf || !mLoca)
        throw Refused{"the font has no TrueType outlines (glyf and loca)"};
    const uint32_t maxp = FindTable("maxp");
    // Without a maxp table the count becomes 65535, which leaves the glyph number checks a limit
    // to compare with.
    mNumGlyphs = maxp ? U16(uint64_t{maxp} + 4, "the maxp table is cut short") : 0xffff;

    const uint32_t encodings = U16(uint64_t{mCmap} + 2, "the cmap table is cut short");
    Need(uint64_t{mCmap} + 4, 8ull * encodings, "the cmap encoding records pass the end of the file");
    for (uint32_t i = 0; i < encodings; ++i)
    {
        const uint64_t record = uint64_t{mCmap} + 4 + 8ull * i;
        // The records were checked as a block above, so these reads cannot fail and their empty
        // messages never surface.
        const uint16_t platform = U16(record, "");
        const uint16_t encoding = U16(record + 2, "");
        // The same choice as the rasteriser's: the last Unicode subtable listed wins.
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
            mIndexMap = mCmap + U32(record + 4, "");
    }
    if (mIndexMap == 0)
        throw Refused{"the font has no Unicode character map"};
    const uint16_t format = U16(mIndexMap, "the character map passes the end of the file");
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
        throw Refused{"the character map has a format the baking does not read"};

    mLocFormat = U16(uint64_t{mHead} + 50, "the head table is cut short");
    const int ascent = S16(uint64_t{mHhea} + 4, "the hhea table is cut short");
    const int descent = S16(uint64_t{mHhea} + 6, "the hhea table is cut short");
    // The value is dropped; the read only makes sure that the line gap lies inside the file.
    S16(uint64_t{mHhea} + 8, "the hhea table is cut short");
    // CheckHorizontalMetrics subtracts one from this count, which would wrap at 0.
    if (U16(uint64_t{mHhea} + 34, "the hhea table is cut short") == 0)
        throw Refused{"the hhea table lists no horizontal metrics"};
    if (ascent <= descent)
        throw Refused{"the font's ascent does not lie above its descent"};
    // The test above keeps the divisor positive. An ascent of 1536 and a descent of -512 at 96
    // pixels give 96 / 2048 = 0.046875.
    mScale = pixelHeight / static_cast<float>(ascent - descent);
    // With a positive divisor, this catches a pixel height that is zero, negative, infinite or not
    // a number.
    if (!std::isfinite(mScale) || mScale <= 0.0f)
        throw Refused{"the font's metrics do not give a finite scale"};
}

// Looks the code up by the rules of the subtable's format. A code the map lacks gives glyph 0,
// which is then checked like any other glyph.
int Font::GlyphOfCode(int code) const
{
    const uint64_t map = mIndexMap;
    const char* cut = "the character map passes the end of the file";
    const uint16_t format = U16(map, cut);
    int64_t glyph = 0;
    if (format == 0)
    {
        // The stored length includes the 6-byte header, so a length of 262 covers the codes
        // 0..255.
        const int bytes = U16(map + 2, cut);
        glyph = code < bytes - 6 ? U8(map + 6 + static_cast<uint64_t>(code), cut) : 0;
    }
    else if (format == 6)
    {
        const uint32_t first = U16(map + 6, cut);
        const uint32_t count = U16(map + 8, cut);
        const auto c = static_cast<uint32_t>(code);
        // One 16-bit entry per code from the first on: with first 32 and count 95, code 65 reads
        // entry 33, at byte 10 + 66 of the subtable.
        glyph = c >= first && c < first + count ? U16(map + 10 + (c - first) * 2ull, cut) : 0;
    }
    else if (format == 4)
    {
        // The rasteriser's binary search, driven by the subtable's own search fields, step by step.
        const uint32_t segcount = U16(map + 6, cut) >> 1;
        // The search fields are stored in bytes, two per segment; halving turns them into entry
        // counts.
        uint32_t searchRange = U16(map + 8, cut) >> 1;
        uint32_t entrySelector = U16(map + 10, cut);
        const uint32_t rangeShift = U16(map + 12, cut) >> 1;
        const uint32_t endCount = static_cast<uint32_t>(map) + 14;
        uint32_t search = endCount;
        if (code >= U16(uint64_t{search} + rangeShift * 2, cut))
            search += rangeShift * 2;
        // Starts one entry early, so that the step after the loop lands on the first segment whose
        // end is not below the code. With ends 60, 100, 200, 65535 and code 150, the loop passes
        // 100, stops short of 200, and item becomes 2.
        search -= 2;
        for (; entrySelector; --entrySelector)
        {
            searchRange >>= 1;
            const uint16_t end = U16(uint64_t{search} + searchRange * 2, cut);
            if (static_cast<uint32_t>(code) > end)
                search += searchRange * 2;
        }
        search += 2;
        const auto item = static_cast<uint16_t>((search - endCount) >> 1);
        const uint16_t start = U16(map + 14 + segcount * 2 + 2 + 2 * item, cut);
        const uint16_t last = U16(uint64_t{endCount} + 2 * item, cut);
        // The search looks at segment ends alone, so a code in the gap before a segment's start
        // still has to be ruled out here.
        if (code < start || code > last)
            glyph = 0;
        else
        {
            const uint16_t offset = U16(map + 14 + segcount * 6 + 2 + 2 * item, cut);
            // With offset 0 the delta is added modulo 65536: code 65 and delta -29 give glyph 36.
            // Otherwise the offset counts from the position of its own entry in the file, which is
            // why that entry's address is part of the sum.
            if (offset == 0)
                glyph = static_cast<uint16_t>(code + S16(map + 14 + segcount * 4 + 2 + 2 * item, cut));
            else
                glyph =
                    U16(offset + static_cast<uint64_t>(code - start) * 2 + map + 14 + segcount * 6 + 2 + 2 * item, cut);
        }
    }
    else // 12 or 13
    {
        const uint32_t groups = U32(map + 12, cut);
        // Groups are 12 bytes: first code, last code, glyph. The 64-bit product keeps a huge group
        // count from wrapping past the check.
        Need(map + 16, 12ull * groups, cut);
        int64_t low = 0, high = groups;
        const auto c = static_cast<uint32_t>(code);
        while (low < high)
        {
            const int64_t mid = low + ((high - low) >> 1);
            const uint32_t startChar = U32(map + 16 + mid * 12, cut);
            const uint32_t endChar = U32(map + 16 + mid * 12 + 4, cut);
            if (c < startChar)
                high = mid;
            else if (c > endChar)
                low = mid + 1;
            else
            {
                // Format 12 numbers the glyphs of a group in a row, format 13 gives them all the
                // same one. For a group starting at code 65 with glyph 36, code 67 gives 38 or 36.
                const uint32_t startGlyph = U32(map + 16 + mid * 12 + 8, cut);
                // The rasteriser returns this as an int: past 2^31 it would turn negative.
                glyph = format == 12 ? int64_t{startGlyph} + (c - startChar) : int64_t{startGlyph};
                break;
            }
        }
    }
    // Glyph numbers leave here within 0..mNumGlyphs - 1, which the metrics and outline checks
    // build on.
    if (glyph < 0 || glyph >= mNumGlyphs)
        throw Refused{"the character map names a glyph the font does not have"};
    return static_cast<int>(glyph);
}

// The first longCount glyphs have 4 bytes each, advance and bearing. Later ones share the last
// advance and have a 2-byte bearing of their own: with longCount 3, glyph 5 uses the bytes at 8
// and at 12 + 4 = 16.
void Font::CheckHorizontalMetrics(int glyph) const
{
    const char* cut = "the hmtx table passes the end of the file";
    const uint32_t longCount = U16(uint64_t{mHhea} + 34, cut);
    const auto g = static_cast<uint64_t>(glyph);
    if (g < longCount)
        Need(mHmtx + 4 * g, 4, cut);
    else
    {
        Need(mHmtx + 4ull * (longCount - 1), 2, cut);
        Need(mHmtx + 4ull * longCount + 2 * (g - longCount), 2, cut);
    }
}

int64_t Font::GlyfOffset(int glyph) const
{
    if (glyph >= mNumGlyphs || mLocFormat >= 2)
        return -1;
    const char* cut = "the loca table passes the end of the file";
    const auto g = static_cast<uint64_t>(glyph);
    uint32_t g1 = 0, g2 = 0;
    // Unsigned 32-bit sums, as the rasteriser forms them.
    if (mLocFormat == 0)
    {
        // The short form stores half the offset, so 50 means byte 100 of glyf. The entry after the
        // glyph's own marks its end, and two equal offsets mean an empty glyph.
        g1 = mGlyf + U16(mLoca + g * 2, cut) * 2u;
        g2 = mGlyf + U16(mLoca + g * 2 + 2, cut) * 2u;
    }
    else
    {
        g1 = mGlyf + U32(mLoca + g * 4, cut);
        g2 = mGlyf + U32(mLoca + g * 4 + 4, cut);
    }
    if (g1 == g2)
        return -1;
    // An offset of 2^31 or more is negative as an int and counts as no outline, not as a reason to
    // refuse.
    if (static_cast<int32_t>(g1) < 0)
        return -1;
    // Ten bytes are the glyph header: the contour count and the four box edges.
    Need(g1, 10, "a glyph lies past the end of the file");
    return g1;
}

bool Font::CheckBox(int glyph, GlyphBox& box) const
{
    // The box is the glyph header, which GlyfOffset already holds inside the file. The atlas packer sizes the
    // glyph's cell from it: a minimum past its maximum makes a cell of negative size, which it cannot place.
    const int64_t found = GlyfOffset(glyph);
    if (found < 0)
        return false;
    const auto at = static_cast<uint64_t>(found);
    const char* cut = "a glyph lies past the end of the file";
    box = {S16(at + 2, cut), S16(at + 4, cut), S16(at + 6, cut), S16(at + 8, cut)};
    // Equal edges pass: a box of zero width or height is allowed.
    if (box.xMin > box.xMax || box.yMin > box.yMax)
        throw Refused{"a glyph's box has its minimum past its maximum"};
    return true;
}

// Returns points that bound the outline, not a drawable path: the listed points of a simple glyph,
// or the moved points of all parts of a composite. A glyph without an outline gives an empty list.
// Control points and positions are in font units.
std::vector<Vertex16> Font::Shape(int glyph, int depth)
{
    if (depth > kMaxCompositeDepth)
        throw Refused{"a composite glyph nests too deep (or contains itself)"};
    const int64_t found = GlyfOffset(glyph);
    std::vector<Vertex16> vertices;
    if (found < 0)
        return vertices;
    const auto g = static_cast<uint64_t>(found);
    const char* cut = "a glyph outline passes the end of the file";
    // Positive is a simple glyph, negative a composite; zero falls through both branches and gives
    // no vertices.
    const int contours = S16(g, cut);

    if (contours > 0)
    {
        const uint64_t endPts = g + 10;
        Need(endPts, 2ull * static_cast<uint64_t>(contours), cut);
        const uint32_t instructions = U16(endPts + contours * 2ull, cut);
        // Skips the hinting instructions. With 2 contours the end points sit at g + 10, the
        // instruction length at g + 14, and the flags start at g + 16 plus that length.
        uint64_t p = endPts + contours * 2ull + 2 + instructions;
        // The last contour's end point is the last index: ends 3 and 7 mean 8 points. The work is
        // charged before the points are allocated.
        const int n = 1 + U16(endPts + contours * 2ull - 2, cut);
        Spend(static_cast<size_t>(n));
        struct Point
        {
            uint8_t flags;
            int16_t x, y;
        };
        std::vector<Point> points(static_cast<size_t>(n));
        uint8_t flags = 0, repeat = 0;
        for (auto& point : points)
        {
            if (repeat == 0)
            {
                // Flags are run-length coded: bit 8 says that the next byte holds the number of
                // further points with the same flags, so a repeat of 3 covers 4 points.
                flags = U8(p++, cut);
                if (flags & 8)
                    repeat = U8(p++, cut);
            }
            else
                --repeat;
            point.flags = flags;
        }
        // Coordinates are differences from the previous point. Bit 2 means one byte, with bit 16
        // as its plus sign; without bit 2, bit 16 means unchanged and otherwise a signed 16-bit
        // step follows. All x values precede the y values, so this pass must finish before p
        // points at the first y.
        int32_t x = 0;
        for (auto& point : points)
        {
            if (point.flags & 2)
            {
                const int16_t dx = U8(p++, cut);
                x += (point.flags & 16) ? dx : -dx;
            }
            else if (!(point.flags & 16))
            {
                x += S16(p, cut);
                p += 2;
            }
            point.x = static_cast<int16_t>(x);
        }
        // The same coding as x, with bit 4 for the single byte and bit 32 for plus or unchanged.
        int32_t y = 0;
        for (auto& point : points)
        {
            if (point.flags & 4)
            {
                const int16_t dy = U8(p++, cut);
                y += (point.flags & 32) ? dy : -dy;
            }
            else if (!(point.flags & 32))
            {
                y += S16(p, cut);
                p += 2;
            }
            point.y = static_cast<int16_t>(y);
        }

        // The vertex building of the rasteriser: a contour that starts off the curve looks at the point after
        // it, which must exist.
        int nextMove = 0, j = 0;
        for (int i = 0; i < n; ++i)
        {
            // Only the first point of a contour matters here. nextMove starts at 0, so point 0
            // opens the first contour.
            if (nextMove != i)
                continue;
            if (!(points[static_cast<size_t>(i)].flags & 1))
            {
                if (i + 1 >= n)
                    throw Refused{"a glyph contour starts off the curve at its last point"};
                if (points[static_cast<size_t>(i) + 1].flags & 1)
                    ++i;
            }
            // A contour ending at point 3 puts the next start at 4. The last entry gives n, which
            // i never reaches, so j stays inside the end point array.
            nextMove = 1 + U16(endPts + 2ull * static_cast<uint64_t>(j), cut);
            ++j;
        }
        // Every vertex the rasteriser makes lies between these points; its straight segments carry a control
        // point of (0, 0), which a composite moves like the rest.
        vertices.reserve(points.size() + 1);
        for (const Point& point : points)
            vertices.push_back({point.x, point.y, point.x, point.y});
        // Marked as no point of the outline, so the box test skips it while the moves and the
        // pixel limit still apply.
        vertices.push_back({0, 0, 0, 0, false});
    }
    else if (contours < 0)
    {
        uint64_t comp = g + 10;
        bool more = true;
        while (more)
        {
            // Charged per part, so even a long list of empty parts runs into the work limit.
            Spend(1);
            // The bits used below: 1 for 16-bit offsets, 2 for offsets given as x and y, 8, 64 and
            // 128 for one, two or four scale numbers, and 32 for another part to follow.
            const uint16_t flags = U16(comp, cut);
            const uint16_t child = U16(comp + 2, cut);
            comp += 4;
            float mtx[6] = {1, 0, 0, 1, 0, 0};
            if (!(flags & 2))
                throw Refused{"a composite glyph places a part by its points, which the baking does not do"};
            if (flags & 1)
            {
                mtx[4] = S16(comp, cut);
                mtx[5] = S16(comp + 2, cut);
                comp += 4;
            }
            else
            {
                mtx[4] = static_cast<int8_t>(U8(comp, cut));
                mtx[5] = static_cast<int8_t>(U8(comp + 1, cut));
                comp += 2;
            }
            if (flags & (1 << 3))
            {
                // Scales are fixed point with 14 fraction bits: a stored 8192 is 0.5.
                mtx[0] = mtx[3] = S16(comp, cut) / 16384.0f;
                mtx[1] = mtx[2] = 0;
                comp += 2;
            }
            else if (flags & (1 << 6))
            {
                mtx[0] = S16(comp, cut) / 16384.0f;
                mtx[1] = mtx[2] = 0;
                mtx[3] = S16(comp + 2, cut) / 16384.0f;
                comp += 4;
            }
            else if (flags & (1 << 7))
            {
                mtx[0] = S16(comp, cut) / 16384.0f;
                mtx[1] = S16(comp + 2, cut) / 16384.0f;
                mtx[2] = S16(comp + 4, cut) / 16384.0f;
                mtx[3] = S16(comp + 6, cut) / 16384.0f;
                comp += 8;
            }
            // The lengths of the two matrix rows; each multiplies its whole sum below, offset
            // included. Without a scale both are 1 and the part is merely shifted.
            const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
            const float nn = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
            // The part comes back with its own nested moves applied, so matrices work from the
            // innermost part outwards.
            std::vector<Vertex16> part = Shape(child, depth + 1);
            // The rasteriser stores the moved points as 16-bit numbers; outside that range the conversion
            // is undefined. The margin covers the midpoints it makes between points.
            auto place = [&](float value) -> int16_t
            {
                // Written as a negated range test so that a value that is not a number is refused
                // too.
                if (!(value > -32700.0f && value < 32700.0f))
                    throw Refused{"a composite glyph moves a part outside the outline's range"};
                return static_cast<int16_t>(value);
            };
            for (Vertex16& v : part)
            {
                // Copies of the old position, because v.x is overwritten before v.y is computed
                // from it.
                const float vx = v.x, vy = v.y, vcx = v.cx, vcy = v.cy;
                v.x = place(m * (mtx[0] * vx + mtx[2] * vy + mtx[4]));
                v.y = place(nn * (mtx[1] * vx + mtx[3] * vy + mtx[5]));
                v.cx = place(m * (mtx[0] * vcx + mtx[2] * vcy + mtx[4]));
                v.cy = place(nn * (mtx[1] * vcx + mtx[3] * vcy + mtx[5]));
            }
            vertices.insert(vertices.end(), part.begin(), part.end());
            // Tested after each part, so the list cannot keep growing until the composite ends.
            if (vertices.size() > kMaxGlyphVertices)
                throw Refused{"a glyph outline has too many points"};
            more = (flags & (1 << 5)) != 0;
        }
    }
    // For a simple glyph this is the size test: 16383 points plus the extra vertex just pass.
    if (vertices.size() > kMaxGlyphVertices)
        throw Refused{"a glyph outline has too many points"};
    return vertices;
}

// When a GPOS table exists the kern table is not looked at, even if the GPOS version makes this
// return early. `glyphs` are taken as the first glyph of a pair.
void Font::CheckKerning(const std::vector<int>& glyphs) const
{
    const char* cut = "the kerning passes the end of the file";
    if (mGpos)
    {
        const uint64_t data = mGpos;
        if (U16(data, cut) != 1 || U16(data + 2, cut) != 0)
            return; // a version the rasteriser ignores
        const uint64_t list = data + U16(data + 8, cut);
        const uint32_t lookups = U16(list, cut);
        if (lookups > kMaxKerningSubtables)
            throw Refused{"the GPOS table holds too many lookups"};
        int subtables = 0;
        for (uint32_t i = 0; i < lookups; ++i)
        {
            // Offsets in GPOS count from the start of the structure that holds them: lookups from
            // the list, subtables from the lookup, coverage from the subtable.
            const uint64_t lookup = list + U16(list + 2 + 2ull * i, cut);
            const uint16_t type = U16(lookup, cut);
            const uint16_t count = U16(lookup + 4, cut);
            // Type 2 is pair adjustment, the kind that holds kerning.
            if (type != 2)
                continue;
            subtables += count;
            if (subtables > kMaxKerningSubtables)
                throw Refused{"the GPOS table holds too many kerning subtables"};
            for (uint32_t s = 0; s < count; ++s)
            {
                const uint64_t table = lookup + U16(lookup + 6 + 2ull * s, cut);
                const uint16_t posFormat = U16(table, cut);
                const uint64_t coverage = table + U16(table + 2, cut);
                const uint16_t coverageFormat = U16(coverage, cut);
                const uint32_t coverageCount = U16(coverage + 2, cut);
                // Format 1 lists 2-byte glyph numbers, format 2 lists 6-byte ranges of first
                // glyph, last glyph and first index. A subtable with another format is skipped.
                if (coverageFormat == 1)
                    Need(coverage + 4, 2ull * coverageCount, cut);
                else if (coverageFormat == 2)
                    Need(coverage + 4, 6ull * coverageCount, cut);
                else
                    continue;
                // Binary search for the glyph's position in the coverage, -1 when absent. In
                // format 2, a range 40..50 with first index 7 gives glyph 43 the index 10. An
                // empty coverage starts with r = -1 and finds nothing.
                auto coverageIndex = [&](int glyph) -> int64_t
                {
                    const uint64_t array = coverage + 4;
                    int64_t l = 0, r = int64_t{coverageCount} - 1;
                    while (l <= r)
                    {
                        const int64_t mid = (l + r) >> 1;
                        if (coverageFormat == 1)
                        {
                            const int id = U16(array + 2 * mid, cut);
                            if (glyph < id)
                                r = mid - 1;
                            else if (glyph > id)
                                l = mid + 1;
                            else
                                return mid;
                        }
                        else
                        {
                            const int start = U16(array + 6 * mid, cut);
                            const int end = U16(array + 6 * mid + 2, cut);
                            if (glyph < start)
                                r = mid - 1;
                            else if (glyph > end)
                                l = mid + 1;
                            else
                                return U16(array + 6 * mid + 4, cut) + glyph - start;
                        }
                    }
                    return -1;
                };
                // Checks that a class table's entries fit: 2 bytes per glyph in format 1, 6 per
                // range in format 2.
                auto checkClasses = [&](uint64_t classes)
                {
                    const uint16_t format = U16(classes, cut);
                    if (format == 1)
                        Need(classes + 6, 2ull * U16(classes + 4, cut), cut);
                    else if (format == 2)
                        Need(classes + 4, 6ull * U16(classes + 2, cut), cut);
                };
                const uint16_t valueFormat1 = U16(table + 4, cut);
                const uint16_t valueFormat2 = U16(table + 6, cut);
                // Just a horizontal advance for the first glyph and nothing for the second. This
                // fixes the record sizes used below: 2 bytes per class pair and 4 per glyph pair.
                const bool readable = valueFormat1 == 4 && valueFormat2 == 0;
                if (posFormat == 2 && readable)
                {
                    checkClasses(table + U16(table + 8, cut));
                    checkClasses(table + U16(table + 10, cut));
                    const uint64_t class1 = U16(table + 12, cut), class2 = U16(table + 14, cut);
                    // One value for each pair of classes: 20 by 30 classes take 1200 bytes. The
                    // factors are 64-bit, so the product cannot overflow.
                    Need(table + 16, 2 * class1 * class2, cut);
                }
                if (posFormat != 1 || !readable)
                    continue;
                // Pair sets are per first glyph, so only those of the glyphs to be baked are
                // checked.
                for (int glyph : glyphs)
                {
                    const int64_t index = coverageIndex(glyph);
                    if (index < 0)
                        continue;
                    // The pair set's offset is read before its index is compared with the count.
                    const uint64_t pairs = table + U16(table + 10 + 2 * static_cast<uint64_t>(index), cut);
                    const uint32_t pairCount = U16(pairs, cut);
                    Need(pairs + 2, 4ull * pairCount, cut);
                }
            }
        }
    }
    else if (mKern)
    {
        const uint64_t data = mKern;
        // Goes on only if there is at least one subtable and the first has coverage 1, horizontal
        // kerning in format 0. Its pairs start at byte 18 and take 6 bytes each.
        if (U16(data + 2, cut) < 1 || U16(data + 8, cut) != 1)
            return;
        Need(data + 18, 6ull * U16(data + 10, cut), cut);
    }
}

} // namespace

// Covers the codes firstCode..firstCode + codeCount - 1. Problems in glyphs that none of these
// codes reach, directly or as a part, are not looked for.
std::string CheckTrueTypeFile(const unsigned char* bytes, size_t size, float pixelHeight, int firstCode, int codeCount)
{
    if (!bytes)
        return "the file is empty";
    try
    {
        Font font(bytes, size);
        font.Open(pixelHeight);
        // Codes often share a glyph, as those missing from the map share glyph 0; the set has each
        // one checked once.
        std::set<int> distinct;
        for (int code = firstCode; code < firstCode + codeCount; ++code)
            distinct.insert(font.GlyphOfCode(code));
        std::vector<int> glyphs(distinct.begin(), distinct.end());
        for (int glyph : glyphs)
        {
            font.CheckHorizontalMetrics(glyph);
            GlyphBox box;
            const bool hasBox = font.CheckBox(glyph, box);
            for (const Vertex16& v : font.Shape(glyph, 0))
            {
                // The scale decides whether this can trigger. At 96 pixels a 16-bit coordinate
                // passes the limit only when ascent minus descent is under 768, since 32768 * 96 /
                // 768 is exactly 4096.
                for (int16_t c : {v.x, v.y, v.cx, v.cy})
                    if (std::fabs(static_cast<float>(c) * font.mScale) > kMaxPixelCoordinate)
                        throw Refused{"a glyph outline reaches far outside any glyph of the baked size"};
                // The rasteriser sizes the glyph's bitmap from the box and assumes the outline inside it: an
                // edge wholly above a bitmap that starts at the first row fails its assertion.
                if (v.point && hasBox && !box.Holds(v))
                    throw Refused{"a glyph outline leaves the glyph's own box"};
            }
        }
        font.CheckKerning(glyphs);
    }
    catch (const Refused& refused)
    {
        // Only Refused is turned into text; another exception, such as a failed allocation, goes
        // on to the caller.
        return refused.why;
    }
    return {};
}

} // namespace KRO
