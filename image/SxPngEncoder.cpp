#include "image/SxPngEncoder.h"

#include <cmath>
#include <csetjmp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The libpng state of one encode; the function that long-jumps back holds no
// objects with destructors.
struct PngWriter
{
    juce::OutputStream* out = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngWriter() = default;
    ~PngWriter()
    {
        if (png != nullptr)
            png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    }
};

void writeToMemory(png_structp png, png_bytep data, png_size_t count)
{
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (!writer->out->write(data, count))
        png_error(png, "write failed");
}

void flushNothing(png_structp)
{
}

void silentError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void silentWarning(png_structp, png_const_charp)
{
}

// 0 (no chunk) for a missing or absurd resolution.
png_uint_32 dotsPerMetre(double dotsPerInch)
{
    if (!(dotsPerInch > 0.0) || dotsPerInch > 1.0e6)
        return 0;
    return static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254));
}

// rows[y] points at row y; colourType PNG_COLOR_TYPE_RGBA (rows of alpha,
// red, green, blue, swapped on writing) or PNG_COLOR_TYPE_GRAY.
bool encodeRows(PngWriter& w, int width, int height, int colourType, png_bytep* rows, png_uint_32 ppmX,
                png_uint_32 ppmY, const SxPngSpeed* speed)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, &w, writeToMemory, flushNothing);
    if (speed != nullptr)
    {
        png_set_compression_level(w.png, speed->compressionLevel);
        png_set_filter(w.png, PNG_FILTER_TYPE_BASE, speed->filters);
    }
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (ppmX > 0 && ppmY > 0)
        png_set_pHYs(w.png, w.info, ppmX, ppmY, PNG_RESOLUTION_METER);
    png_write_info(w.png, w.info);
    if (colourType == PNG_COLOR_TYPE_RGBA)
        png_set_swap_alpha(w.png); // memory order alpha, red, green, blue
    png_write_image(w.png, rows);
    png_write_end(w.png, nullptr);
    return true;
}

template <typename RowOf>
bool encode(int width, int height, int colourType, RowOf rowOf, juce::OutputStream& out, double dpiX = 0.0,
            double dpiY = 0.0, const SxPngSpeed* speed = nullptr)
{
    if (width <= 0 || height <= 0)
        return false;
    PngWriter w;
    w.out = &out;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (w.png == nullptr)
        return false;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr)
        return false;

    juce::HeapBlock<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = rowOf(y);
    return encodeRows(w, width, height, colourType, rows.get(), dotsPerMetre(dpiX), dotsPerMetre(dpiY), speed);
}

// As encode, into a memory block that changes only on success.
template <typename RowOf>
bool encodeToBlock(int width, int height, int colourType, RowOf rowOf, juce::MemoryBlock& out, double dpiX = 0.0,
                   double dpiY = 0.0)
{
    juce::MemoryOutputStream stream;
    if (!encode(width, height, colourType, rowOf, stream, dpiX, dpiY))
        return false;
    out = stream.getMemoryBlock();
    return true;
}
} // namespace

bool encodePng(const SxImageRgbaBytes& image, juce::MemoryBlock& out, double dotsPerInchX, double dotsPerInchY)
{
    if (image.getData() == nullptr)
        return false;
    auto& pixels = const_cast<SxImageRgbaBytes&>(image); // libpng takes non-const rows; it only reads them
    return encodeToBlock(image.getWidth(), image.getHeight(), PNG_COLOR_TYPE_RGBA,
                         [&pixels](int y) { return static_cast<png_bytep>(pixels.getRowPointer(y)); }, out,
                         dotsPerInchX, dotsPerInchY);
}

namespace
{
void putBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends a whole chunk (length, type, data, check) to bytes.
void putChunk(std::vector<std::uint8_t>& bytes, const char* type, const std::uint8_t* data, std::size_t size)
{
    putBigEndian(bytes, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    if (size > 0)
        bytes.insert(bytes.end(), data, data + size);
    const uLong check = crc32(0L, bytes.data() + typeAt, static_cast<uInt>(size + 4));
    putBigEndian(bytes, static_cast<std::uint32_t>(check));
}

std::uint8_t paeth(int left, int up, int upLeft)
{
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft);
}

// One row of the image in the file's order (red, green, blue, alpha), from
// the pixels' memory order (alpha, red, green, blue).
void fileOrderRow(const std::uint8_t* pixels, int width, std::uint8_t* row)
{
    for (int x = 0; x < width; ++x, pixels += 4, row += 4)
    {
        row[0] = pixels[1];
        row[1] = pixels[2];
        row[2] = pixels[3];
        row[3] = pixels[0];
    }
}

// The filtered bytes of row with filter Type (0 none .. 4 Paeth), previous
// the row above (all zeros for the first row); returns their sum read as signed.
template <int Type>
std::uint64_t filterWith(const std::uint8_t* row, const std::uint8_t* previous, std::size_t size,
                         std::uint8_t* out)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const int left = i >= 4 ? row[i - 4] : 0;
        const int up = previous[i];
        std::uint8_t v = row[i];
        if constexpr (Type == 1)
            v = static_cast<std::uint8_t>(v - left);
        else if constexpr (Type == 2)
            v = static_cast<std::uint8_t>(v - up);
        else if constexpr (Type == 3)
            v = static_cast<std::uint8_t>(v - ((left + up) >> 1));
        else if constexpr (Type == 4)
            v = static_cast<std::uint8_t>(v - paeth(left, up, i >= 4 ? previous[i - 4] : 0));
        out[i] = v;
        sum += static_cast<std::uint64_t>(v < 128 ? v : 256 - v);
    }
    return sum;
}

// Filters row with each filter allowed and keeps the one whose bytes, read
// as signed, add up to the least: the filter type byte and the filtered bytes
// go to out.
void filterRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t size, int filters,
               std::vector<std::uint8_t>& candidate, std::uint8_t* out)
{
    using Filter = std::uint64_t (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*);
    static constexpr Filter filtersByType[5] = {filterWith<0>, filterWith<1>, filterWith<2>, filterWith<3>,
                                                filterWith<4>};
    static constexpr int bits[5] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                                    PNG_FILTER_PAETH};
    if ((filters & 0xf8) == 0)
        filters = PNG_FILTER_NONE;
    std::uint64_t best = ~std::uint64_t(0);
    candidate.resize(size);
    for (int type = 0; type < 5; ++type)
    {
        if ((filters & bits[type]) == 0)
            continue;
        // The first candidate goes straight to out; a later one only when better.
        const bool firstTried = best == ~std::uint64_t(0);
        const std::uint64_t sum = filtersByType[type](row, previous, size, firstTried ? out + 1 : candidate.data());
        if (firstTried || sum < best)
        {
            if (!firstTried)
                std::memcpy(out + 1, candidate.data(), size);
            best = sum;
            out[0] = static_cast<std::uint8_t>(type);
        }
    }
}

// One band of rows, filtered and deflated on its own: its IDAT chunk, the
// Adler-32 of its filtered bytes and their count.
struct PngBand
{
    std::vector<std::uint8_t> chunk;
    uLong adler = 1;
    std::size_t size = 0;
    bool ok = false;
};

void encodeBand(const SxImageRgbaBytes& image, int firstRow, int endRow, bool first, bool last,
                const SxPngSpeed& speed, PngBand& band)
{
    const int width = image.getWidth();
    const std::size_t rowSize = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> filtered(static_cast<std::size_t>(endRow - firstRow) * (rowSize + 1));
    // The row above the first row of the picture reads as zeros.
    std::vector<std::uint8_t> row(rowSize), previous(rowSize, 0), candidate;
    if (firstRow > 0)
        fileOrderRow(image.getRowPointer(firstRow - 1), width, previous.data());
    for (int y = firstRow; y < endRow; ++y)
    {
        fileOrderRow(image.getRowPointer(y), width, row.data());
        filterRow(row.data(), previous.data(), rowSize, speed.filters, candidate,
                  filtered.data() + static_cast<std::size_t>(y - firstRow) * (rowSize + 1));
        std::swap(row, previous);
    }
    band.size = filtered.size();
    band.adler = adler32(1L, filtered.data(), static_cast<uInt>(filtered.size()));

    // Raw deflate: the stream's header and check are written around the bands.
    z_stream z{};
    if (deflateInit2(&z, std::clamp(speed.compressionLevel, 0, 9), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    std::vector<std::uint8_t> packed(deflateBound(&z, static_cast<uLong>(filtered.size())) + 64);
    std::size_t at = 0;
    if (first)
    {
        packed[0] = 0x78; // deflate, 32 K window
        packed[1] = 0x5e; // a fast level; the header checks out (0x785e is a multiple of 31)
        at = 2;
    }
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    // Every band but the last ends on a byte boundary, not as the final block,
    // so that the next band's blocks follow on as one stream.
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    int result = Z_OK;
    do
    {
        if (at == packed.size())
            packed.resize(packed.size() * 2);
        z.next_out = packed.data() + at;
        z.avail_out = static_cast<uInt>(packed.size() - at);
        result = deflate(&z, flush);
        at = packed.size() - z.avail_out;
    } while (result == Z_OK && (last || z.avail_out == 0));
    deflateEnd(&z);
    if (!(last ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR))
        return;
    band.chunk.reserve(at + 12);
    putChunk(band.chunk, "IDAT", packed.data(), at);
    band.ok = true;
}
} // namespace

bool encodePngToStream(const SxImageRgbaBytes& image, juce::OutputStream& out, double dotsPerInchX,
                       double dotsPerInchY, const SxPngSpeed& speed)
{
    const int width = image.getWidth(), height = image.getHeight();
    if (image.getData() == nullptr || width <= 0 || height <= 0)
        return false;

    std::vector<std::uint8_t> head{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    putChunk(head, "IHDR", header.data(), header.size());
    const png_uint_32 ppmX = dotsPerMetre(dotsPerInchX), ppmY = dotsPerMetre(dotsPerInchY);
    if (ppmX > 0 && ppmY > 0)
    {
        std::vector<std::uint8_t> phys;
        putBigEndian(phys, ppmX);
        putBigEndian(phys, ppmY);
        phys.push_back(1); // per metre
        putChunk(head, "pHYs", phys.data(), phys.size());
    }
    if (!out.write(head.data(), head.size()))
        return false;

    // Bands of about a megabyte of pixels, filtered and deflated on the
    // worker pool a group at a time and written in order. The bands depend
    // on the image only, so any number of threads gives the same file.
    const std::size_t rowSize = static_cast<std::size_t>(width) * 4;
    const int rowsPerBand = static_cast<int>(std::clamp<std::size_t>((std::size_t(1) << 20) / rowSize, 1, 4096));
    const int bandCount = (height + rowsPerBand - 1) / rowsPerBand;
    constexpr int bandsAGroup = 32;
    uLong adler = 1;
    for (int firstBand = 0; firstBand < bandCount; firstBand += bandsAGroup)
    {
        const int endBand = std::min(firstBand + bandsAGroup, bandCount);
        std::vector<PngBand> bands(static_cast<std::size_t>(endBand - firstBand));
        sxParallelRows(
            firstBand, endBand,
            [&](int from, int to) {
                for (int b = from; b < to; ++b)
                    encodeBand(image, b * rowsPerBand, std::min((b + 1) * rowsPerBand, height), b == 0,
                               b == bandCount - 1, speed, bands[static_cast<std::size_t>(b - firstBand)]);
            },
            1);
        for (const PngBand& band : bands)
        {
            if (!band.ok || !out.write(band.chunk.data(), band.chunk.size()))
                return false;
            adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.size));
        }
    }

    std::vector<std::uint8_t> tail;
    std::vector<std::uint8_t> check;
    putBigEndian(check, static_cast<std::uint32_t>(adler));
    putChunk(tail, "IDAT", check.data(), check.size()); // the stream's Adler-32
    putChunk(tail, "IEND", nullptr, 0);
    return out.write(tail.data(), tail.size());
}

bool encodeGreyPng(const SxImageAlphaByte& image, juce::MemoryBlock& out)
{
    if (image.getData() == nullptr)
        return false;
    auto& values = const_cast<SxImageAlphaByte&>(image);
    return encodeToBlock(image.getWidth(), image.getHeight(), PNG_COLOR_TYPE_GRAY,
                  [&values](int y) { return static_cast<png_bytep>(values.getRowPointer(y)); }, out);
}
