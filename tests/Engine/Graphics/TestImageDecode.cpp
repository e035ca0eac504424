// The image decode: the quick PNG path gives exactly stb_image's pixels, on every picture of the data set and on
// hand-made PNGs of every colour type, and a damaged PNG fails as stb_image fails it, without a crash.
#include "TestFiles.h"

#include "Engine/Graphics/KROTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

using namespace KRO;
using namespace KRO::Test;

namespace
{

struct Decoded
{
    bool ok = false;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

template <typename Decode> Decoded DecodeWith(Decode decode, const std::string& path)
{
    Decoded result;
    uint8_t* pixels = nullptr;
    result.ok = decode(path.c_str(), pixels, result.width, result.height);
    if (result.ok)
    {
        result.pixels.assign(pixels, pixels + size_t(result.width) * size_t(result.height) * 4);
        delete[] pixels;
    }
    return result;
}

// Both decoders on one file: the same success, size and bytes.
void ExpectSameAsStb(const std::string& path, bool expectImage)
{
    const Decoded quick = DecodeWith(LoadImageRGBA, path);
    const Decoded reference = DecodeWith(LoadImageRGBAWithStb, path);
    EXPECT_EQ(quick.ok, expectImage);
    EXPECT_EQ(reference.ok, expectImage);
    EXPECT_EQ(quick.width, reference.width);
    EXPECT_EQ(quick.height, reference.height);
    EXPECT_TRUE(quick.pixels == reference.pixels) << "the pixels differ";
}

void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, static_cast<uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A PNG written chunk by chunk: `rows` are the raw scanlines without their filter bytes (filter 0 is put in
// front of each), `extra` chunks go between the header and the image data.
std::string MakePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                    const std::vector<std::string>& rows, const std::vector<std::pair<const char*, std::string>>& extra)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header += std::string{static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
    PutChunk(png, "IHDR", header);
    for (const auto& chunk : extra)
        PutChunk(png, chunk.first, chunk.second);
    std::string raw;
    for (const std::string& row : rows)
        raw += '\0' + row;
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

} // namespace

TEST(ImageDecode, EveryPictureOfTheDataSetGivesStbImagesPixels)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data"))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files.push_back(entry.path().string());
    ASSERT_FALSE(files.empty()) << "no PNG under data/: build the data target first";
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        ExpectSameAsStb(file, true);
    }
}

TEST(ImageDecode, EveryColourTypeAndDepthGivesStbImagesPixels)
{
    const std::string palette = Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 250, 250, 250});
    struct Case
    {
        const char* name;
        uint8_t depth;
        uint8_t colourType;
        std::vector<std::string> rows; // two pixels wide, two rows
        std::vector<std::pair<const char*, std::string>> extra;
    } cases[] = {
        {"grey8", 8, 0, {Bytes({0, 77}), Bytes({200, 255})}, {}},
        {"grey1", 1, 0, {Bytes({0x80}), Bytes({0x40})}, {}},
        {"grey4", 4, 0, {Bytes({0x3c}), Bytes({0xf1})}, {}},
        {"grey_alpha", 8, 4, {Bytes({10, 0, 20, 128}), Bytes({30, 255, 40, 7})}, {}},
        {"rgb", 8, 2, {Bytes({1, 2, 3, 4, 5, 6}), Bytes({250, 251, 252, 7, 8, 9})}, {}},
        {"rgba", 8, 6, {Bytes({1, 2, 3, 0, 4, 5, 6, 99}), Bytes({7, 8, 9, 255, 10, 11, 12, 1})}, {}},
        {"palette", 8, 3, {Bytes({0, 1}), Bytes({2, 3})}, {{"PLTE", palette}}},
        {"palette2_transparent", 2, 3, {Bytes({0x1b}), Bytes({0xe4})}, {{"PLTE", palette}, {"tRNS", Bytes({0, 128})}}},
        {"rgb_transparent_key",
         8,
         2,
         {Bytes({1, 2, 3, 9, 9, 9}), Bytes({1, 2, 3, 4, 5, 6})},
         {{"tRNS", Bytes({0, 1, 0, 2, 0, 3})}}},
        // Left to stb_image: sixteen-bit samples and colour or gamma chunks ask libpng for a conversion.
        {"rgba16",
         16,
         6,
         {Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
          Bytes({255, 255, 0, 0, 128, 1, 0, 255, 1, 1, 2, 2, 3, 3, 4, 4})},
         {}},
        {"grey16", 16, 0, {Bytes({0x12, 0x34, 0xff, 0x00}), Bytes({0x80, 0x80, 0, 1})}, {}},
        {"gamma_one",
         8,
         6,
         {Bytes({1, 2, 3, 0, 40, 50, 60, 99}), Bytes({7, 8, 9, 255, 100, 110, 120, 1})},
         {{"gAMA", Bytes({0, 1, 0x86, 0xa0})}}},
        {"srgb", 8, 2, {Bytes({1, 2, 3, 4, 5, 6}), Bytes({250, 251, 252, 7, 8, 9})}, {{"sRGB", Bytes({0})}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path =
            WriteTempFile(std::string(c.name) + ".png", MakePng(2, 2, c.depth, c.colourType, c.rows, c.extra));
        ExpectSameAsStb(path, true);
    }
}

TEST(ImageDecode, ADamagedPngFailsAsStbImageFailsItWithTheOutputsUntouched)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 64; ++y)
    {
        std::string row;
        for (int x = 0; x < 64; ++x)
            row += Bytes({x * 4, y * 4, (x * y) & 0xff, 255 - x});
        rows.push_back(row);
    }
    const std::string good = MakePng(64, 64, 8, 6, rows, {});
    const size_t idat = good.find("IDAT");
    ASSERT_NE(idat, std::string::npos);

    std::string flipped = good;
    for (size_t i = idat + 10; i < idat + 40; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    std::string hugeHeader = good;
    std::memcpy(&hugeHeader[16], "\x7f\xff\xff\xff\x7f\xff\xff\xff", 8);
    std::string zeroWidth = good;
    std::memcpy(&zeroWidth[16], "\0\0\0\0", 4);
    std::string hugeChunk = good;
    std::memcpy(&hugeChunk[idat - 4], "\xff\xff\xff\xf0", 4);
    // Sizes a texture may not have, each with a few rows of data: refused before anything is allocated.
    const std::string overPixels = MakePng(9000, 9000, 8, 6, {rows[0], rows[1]}, {});
    const std::string overSide = MakePng(16385, 1, 8, 0, {std::string(16385, '\x40')}, {});
    // An uncompressed true-colour TGA header claiming 16000 x 16000: stb_image knows TGA by its header alone and
    // would read the missing pixels as zeros into a gigabyte.
    const std::string hugeTga = Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3e, 0x80, 0x3e, 32, 8, 1, 2, 3, 4});

    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"signature_only", good.substr(0, 8)},
        {"cut_in_header", good.substr(0, 20)},
        {"cut_before_data", good.substr(0, idat - 4)},
        {"cut_in_data", good.substr(0, idat + 40)},
        {"scrambled_data", flipped},
        {"huge_size", hugeHeader},
        {"zero_width", zeroWidth},
        {"chunk_longer_than_file", hugeChunk},
        {"over_the_pixel_limit", overPixels},
        {"over_the_side_limit", overSide},
        {"tga_of_16000_squared", hugeTga},
        // A 16-bit binary PNM header with no pixels: stb_image's reader of it reads outside the file.
        {"pnm_of_16_bits", "P66\r666\r6666?"},
        {"jpeg_signature_only", Bytes({0xff, 0xd8, 0xff})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTempFile(std::string("damaged_") + c.name + ".png", c.bytes);
        ExpectSameAsStb(path, false);
        uint8_t sentinel = 9;
        uint8_t* pixels = &sentinel;
        int32_t w = -5, h = -6;
        EXPECT_FALSE(LoadImageRGBA(path.c_str(), pixels, w, h));
        EXPECT_EQ(pixels, &sentinel);
        EXPECT_EQ(w, -5);
        EXPECT_EQ(h, -6);
    }
}

TEST(ImageDecode, AChecksumFaultIsReadAsStbImageReadsIt)
{
    // stb_image reads past a wrong checksum; libpng stops, and the file goes to stb_image as before.
    std::string png = MakePng(2, 1, 8, 2, {Bytes({1, 2, 3, 4, 5, 6})}, {});
    const size_t iend = png.find("IEND");
    png[iend - 1] = static_cast<char>(png[iend - 1] ^ 0xff); // the last byte of the image data's checksum
    const std::string path = WriteTempFile("bad_crc.png", png);
    const Decoded quick = DecodeWith(LoadImageRGBA, path);
    const Decoded reference = DecodeWith(LoadImageRGBAWithStb, path);
    EXPECT_EQ(quick.ok, reference.ok);
    EXPECT_TRUE(quick.pixels == reference.pixels);
}
