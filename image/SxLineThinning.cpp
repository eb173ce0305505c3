// Table-driven parallel thinning of the bright areas of a mask.
//
// A pixel's neighbourhood is a nine-bit code, three bits a row (above, own,
// below), left to right: NW 0400, N 0200, NE 0100, W 040, centre 020, E 010,
// SW 04, S 02, SE 01. A pass peels the border from the north, south, west and
// east in turn (four sub-passes); each sub-pass decides every pixel on the
// mask as it was when the sub-pass began, so the rows can be cut into chunks
// that run side by side: a chunk reads its neighbours' edge rows from copies
// taken before the sub-pass. A chunk whose rows and edge rows saw no removal
// in the last four sub-passes would decide as it did four sub-passes ago
// (nothing to remove) and is skipped.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"

namespace
{
constexpr int centreBit = 020;
constexpr int chunkRows = 64;
// The sub-passes' sides: N, S, W, E.
constexpr int sideBits[4] = {0200, 02, 040, 010};

inline int isSet(std::uint8_t v) noexcept
{
    return v >= 200 ? 1 : 0;
}

// True where removing the centre keeps the shape 8-connected and it is not a
// line end: centre set, at least two set neighbours, 8-connectivity number 1.
const std::array<bool, 512>& removableCodes()
{
    static const std::array<bool, 512> table = [] {
        std::array<bool, 512> t{};
        // The ring E, NE, N, NW, W, SW, S, SE.
        constexpr int ring[8] = {010, 0100, 0200, 0400, 040, 04, 02, 01};
        for (int code = 0; code < 512; ++code)
        {
            if ((code & centreBit) == 0)
                continue;
            int neighbours = 0;
            int clear[8];
            for (int k = 0; k < 8; ++k)
            {
                const int set = (code & ring[k]) != 0 ? 1 : 0;
                neighbours += set;
                clear[k] = 1 - set;
            }
            int connectivity = 0;
            for (int k = 0; k < 8; k += 2)
                connectivity += clear[k] - clear[k] * clear[(k + 1) % 8] * clear[(k + 2) % 8];
            t[(std::size_t) code] = neighbours >= 2 && connectivity == 1;
        }
        return t;
    }();
    return table;
}

// A column of three set flags (above, own, below as bits 2, 1, 0) placed as
// the right-hand column of a code.
constexpr int spreadColumn[8] = {0, 01, 010, 011, 0100, 0101, 0110, 0111};

// One sub-pass over rows [first, end): above and below are the values of the
// rows just outside, as they were when the sub-pass began. Returns whether
// anything was removed.
bool thinRows(SxImageAlphaByte& image, int first, int end, const std::uint8_t* above, const std::uint8_t* below,
              int side, std::vector<std::uint8_t>& carry)
{
    const int w = image.getWidth();
    const std::array<bool, 512>& removable = removableCodes();
    // Per column: the flags of the row above (bit 1) and of this row (bit 0).
    carry.resize((std::size_t) w);
    const std::uint8_t* firstRow = image.getRowPointer(first);
    for (int x = 0; x < w; ++x)
        carry[(std::size_t) x] = (std::uint8_t) (isSet(above[x]) << 1 | isSet(firstRow[x]));

    bool removed = false;
    for (int y = first; y < end; ++y)
    {
        std::uint8_t* row = image.getRowPointer(y);
        const std::uint8_t* next = y + 1 < end ? image.getRowPointer(y + 1) : below;
        const auto column = [&](int x) {
            const int bits = carry[(std::size_t) x] << 1 | isSet(next[x]);
            carry[(std::size_t) x] = (std::uint8_t) (bits & 3);
            return bits;
        };
        int code = spreadColumn[column(0)];
        for (int x = 0; x < w; ++x)
        {
            const int right = x + 1 < w ? column(x + 1) : 0;
            code = ((code << 1) & 0666) | spreadColumn[right];
            if ((code & side) == 0 && removable[(std::size_t) code])
            {
                row[x] = 0;
                removed = true;
            }
        }
    }
    return removed;
}
} // namespace

void SxImageAlphaByte::thinLines()
{
    const int w = width, h = height;
    if (w <= 0 || h <= 0)
        return;
    const int chunks = (h + chunkRows - 1) / chunkRows;
    const std::vector<std::uint8_t> clearRow((std::size_t) w, 0);
    // Per chunk: copies of the rows just above and below it.
    std::vector<std::uint8_t> edges((std::size_t) chunks * 2 * (std::size_t) w);
    std::vector<char> active((std::size_t) chunks), removedIn((std::size_t) chunks);
    // Per chunk: the last sub-pass that removed a pixel there.
    std::vector<long> lastRemoval((std::size_t) chunks, -100);

    for (long subPass = 0, lastAny = -1; subPass - lastAny <= 4; ++subPass)
    {
        for (int c = 0; c < chunks; ++c)
        {
            bool near = subPass < 4;
            for (int d = std::max(c - 1, 0); d <= std::min(c + 1, chunks - 1) && !near; ++d)
                near = lastRemoval[(std::size_t) d] >= subPass - 4;
            active[(std::size_t) c] = near;
            if (!near)
                continue;
            const int first = c * chunkRows, end = std::min(first + chunkRows, h);
            std::uint8_t* copies = edges.data() + (std::size_t) c * 2 * (std::size_t) w;
            std::memcpy(copies, first > 0 ? getRowPointer(first - 1) : clearRow.data(), (std::size_t) w);
            std::memcpy(copies + w, end < h ? getRowPointer(end) : clearRow.data(), (std::size_t) w);
        }
        const int side = sideBits[subPass % 4];
        sxParallelRows(
            0, chunks,
            [&](int firstChunk, int endChunk) {
                std::vector<std::uint8_t> carry;
                for (int c = firstChunk; c < endChunk; ++c)
                {
                    removedIn[(std::size_t) c] = 0;
                    if (!active[(std::size_t) c])
                        continue;
                    const std::uint8_t* copies = edges.data() + (std::size_t) c * 2 * (std::size_t) w;
                    const int first = c * chunkRows;
                    removedIn[(std::size_t) c] =
                        thinRows(*this, first, std::min(first + chunkRows, h), copies, copies + w, side, carry);
                }
            },
            1);
        for (int c = 0; c < chunks; ++c)
            if (removedIn[(std::size_t) c])
            {
                lastRemoval[(std::size_t) c] = subPass;
                lastAny = subPass;
            }
    }
}
