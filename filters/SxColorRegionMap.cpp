/*
 * Splits a label image into colour regions, gives them colours from a photo or a palette, and
 * joins or paints them. buildColorRegions rewrites the label pixels to region codes, collects the
 * pixels of each code and then has buildRegionAdjacency record which codes touch. The constructor
 * runs the chain in a fixed order: regions, mean colours, palette colours, then grouping and
 * painting. The regions table, the codes list and the adjacency lists share the same keys, so
 * mergeRegions updates all three together.
 */
#include "filters/SxColorRegionMap.h"

#include <algorithm>
#include <cmath>

#include "filters/SxSegmentationHelpers.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Packs the colour into 24 bits and leaves alpha out: (1, 2, 3) gives 65536 + 512 + 3 = 66051.
std::int32_t regionRgbCode(const SxRgbaPixel& p)
{
    return (p.red << 16) | (p.green << 8) | p.blue;
}

bool regionSameColour(const SxRgbaPixel& a, const SxRgbaPixel& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void regionRemoveCode(std::vector<std::int32_t>& list, std::int32_t value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

bool regionListHolds(const std::vector<std::int32_t>& list, std::int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

void ColorRegion::getBounds(int& x, int& y, int& width, int& height) const
{
    int minX = pixels.front().first, maxX = minX, minY = pixels.front().second, maxY = minY;
    for (const auto& [px, py] : pixels)
    {
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    x = minX;
    y = minY;
    // Both ends belong to the region, hence the + 1: x from 3 to 7 is 5 wide, and a single pixel
    // gives 1 by 1.
    width = maxX - minX + 1;
    height = maxY - minY + 1;
}

// Returns a copy, which lets mergeRegions rewrite stored lists while it walks one. An unknown code
// gives an empty list, just like a region that touches nothing; contains() tells the two apart.
std::vector<std::int32_t> RegionAdjacency::getNeighbours(std::int32_t code) const
{
    const auto found = lists.find(code);
    return found != lists.end() ? found->second : std::vector<std::int32_t>();
}

// Duplicates and the code itself are not filtered out here, so callers have to keep them away.
void RegionAdjacency::setNeighbours(std::int32_t code, std::vector<std::int32_t> list)
{
    std::sort(list.begin(), list.end());
    lists[code] = std::move(list);
}

ColorRegionMap::ColorRegionMap(SxImageRgbaBytes& output, const SxImageRgbaBytes& source, SxImageRgbaBytes& labels,
                               const SxPalette& palette, bool paint, bool group, unsigned int seed)
{
    // The labels are rewritten first and output is cleared before source is read, so source must
    // be a different image from both.
    buildColorRegions(labels, *this);
    output.clear();
    seedRuntimeRandom(seed);
    // With an empty palette the regions keep their initial zero colour and output stays cleared,
    // though the generator has been reseeded.
    if (palette.empty())
        return;
    computeMeanColors(source);
    snapToPalette(palette);
    groupAndPaint(output, palette, paint, group);
}

ColorRegion* ColorRegionMap::find(std::int32_t code) const
{
    const auto found = regions.find(code);
    return found != regions.end() ? found->second.get() : nullptr;
}

// The kept region takes over the other's pixels and neighbours, but its mean colour is not
// recomputed. The absorbed region is deleted, so pointers to it are invalid afterwards. An unknown
// code or two equal codes change nothing.
void ColorRegionMap::mergeRegions(RegionCodePair pair)
{
    ColorRegion* s = find(pair.first);
    ColorRegion* t = find(pair.second);
    if (s == nullptr || t == nullptr || s == t)
        return;
    // The pair puts the smaller code first and the swap needs a strictly larger t, so on equal
    // sizes the smaller code survives.
    if (s->pixels.size() < t->pixels.size())
        std::swap(s, t);
    const std::int32_t sCode = s->code;
    const std::int32_t tCode = t->code;
    s->pixels.insert(s->pixels.end(), t->pixels.begin(), t->pixels.end());
    t->pixels.clear();
    const auto at = std::find(codes.begin(), codes.end(), tCode);
    if (at != codes.end())
        codes.erase(at);

    std::vector<std::int32_t> sList = adjacency.getNeighbours(sCode);
    regionRemoveCode(sList, tCode);
    adjacency.setNeighbours(sCode, sList);
    // Neighbours of the absorbed region exchange tCode for sCode. If s touches e1 while t touches
    // e1 and e2, then e1 just loses t, whereas e2 gains s and s gains e2. This keeps the lists
    // symmetric and free of duplicates.
    for (const std::int32_t e : adjacency.getNeighbours(tCode))
    {
        if (e == sCode)
            continue;
        std::vector<std::int32_t> eList = adjacency.getNeighbours(e);
        regionRemoveCode(eList, tCode);
        if (!regionListHolds(eList, sCode))
        {
            eList.push_back(sCode);
            std::vector<std::int32_t> grown = adjacency.getNeighbours(sCode);
            grown.push_back(e);
            adjacency.setNeighbours(sCode, std::move(grown));
        }
        adjacency.setNeighbours(e, std::move(eList));
    }
    adjacency.removeCode(tCode);
    regions.erase(tCode);
}

void ColorRegionMap::mergeUniformNeighbours(const SxImageRgbaBytes& image)
{
    // The candidates are collected first because mergeRegions erases from codes, which must not
    // happen while that list is being walked.
    std::vector<std::int32_t> uniform;
    for (const std::int32_t code : codes)
        if (isRegionUniform(image, code))
            uniform.push_back(code);
    for (const std::int32_t a : uniform)
    {
        if (find(a) == nullptr)
            continue;
        // This list is a snapshot, so neighbours gained by a merge wait for their own turn. In a
        // chain 1-2-3 of one colour with 1 the largest, 1 absorbs 2, and 3 later finds 1 among its
        // neighbours.
        for (const std::int32_t b : adjacency.getNeighbours(a))
        {
            // Looked up again in each round, because the previous merge deletes a when b was the
            // larger region.
            const ColorRegion* regionA = find(a);
            if (regionA == nullptr)
                break;
            if (hasColorOf(image, *regionA, b))
                mergeRegions(RegionCodePair(a, b));
        }
    }
}

bool ColorRegionMap::isRegionUniform(const SxImageRgbaBytes& image, std::int32_t code) const
{
    const ColorRegion* region = find(code);
    if (region == nullptr || region->pixels.empty())
        return false;
    const SxRgbaPixel first = image.getPixel(region->pixels.front().first, region->pixels.front().second);
    return std::all_of(region->pixels.begin(), region->pixels.end(),
                       [&](const auto& p) { return regionSameColour(image.getPixel(p.first, p.second), first); });
}

// The first pixel of a stands for the whole region, so a has to be uniform already, while b is
// checked pixel by pixel. A missing b does not match; one without pixels does.
bool ColorRegionMap::hasColorOf(const SxImageRgbaBytes& image, const ColorRegion& a, std::int32_t codeB) const
{
    const ColorRegion* b = find(codeB);
    if (b == nullptr || a.pixels.empty())
        return false;
    const SxRgbaPixel colour = image.getPixel(a.pixels.front().first, a.pixels.front().second);
    return std::all_of(b->pixels.begin(), b->pixels.end(),
                       [&](const auto& p) { return regionSameColour(image.getPixel(p.first, p.second), colour); });
}

void ColorRegionMap::sortCodesBySize()
{
    std::sort(codes.begin(), codes.end(),
              [this](std::int32_t a, std::int32_t b)
              {
                  const ColorRegion* ra = find(a);
                  const ColorRegion* rb = find(b);
                  // Codes without a region go behind those that have one, and by code among
                  // themselves. Handling both cases keeps the ordering strict, as std::sort
                  // requires.
                  if (ra == nullptr || rb == nullptr)
                      return rb == nullptr && (ra != nullptr || a < b);
                  return compareRegionSize(*ra, *rb);
              });
}

void ColorRegionMap::computeMeanColors(const SxImageRgbaBytes& image)
{
    for (const std::int32_t code : codes)
    {
        ColorRegion* region = find(code);
        // An empty region keeps its former colour, which also avoids dividing by zero.
        if (region == nullptr || region->pixels.empty())
            continue;
        float red = 0.0f, green = 0.0f, blue = 0.0f, count = 0.0f;
        for (const auto& [x, y] : region->pixels)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            red += p.red;
            green += p.green;
            blue += p.blue;
            count += 1.0f;
        }
        region->meanRed = red / count;
        region->meanGreen = green / count;
        region->meanBlue = blue / count;
    }
}

void ColorRegionMap::snapToPalette(const SxPalette& palette)
{
    for (const std::int32_t code : codes)
    {
        ColorRegion* region = find(code);
        if (region == nullptr)
            continue;
        // Larger than the greatest distance between two byte colours, sqrt(3) * 255 or about
        // 441.7, so the first palette entry is always accepted.
        float best = 65535.0f;
        SxRgbaPixel chosen;
        for (const SxRgbaPixel& p : palette)
        {
            const float dr = static_cast<float>(p.red) - region->meanRed;
            const float dg = static_cast<float>(p.green) - region->meanGreen;
            const float db = static_cast<float>(p.blue) - region->meanBlue;
            const float d = std::sqrt(dr * dr + dg * dg + db * db);
            if (d < best)
            {
                best = d;
                chosen = p;
            }
        }
        // From here on the means hold whole byte values, which groupAndPaint needs for its exact
        // comparison.
        region->meanRed = chosen.red;
        region->meanGreen = chosen.green;
        region->meanBlue = chosen.blue;
    }
}

// Grouping replaces the region set with one region per palette colour in use, and codes then
// follows palette order. Without grouping the regions are painted as they are.
void ColorRegionMap::groupAndPaint(SxImageRgbaBytes& output, const SxPalette& palette, bool paint, bool group)
{
    if (group)
    {
        // The hash map has no fixed order, so the codes are sorted first. That makes the order of
        // the joined pixels repeatable and gives each group the smallest code of its members.
        std::vector<std::int32_t> ascending;
        ascending.reserve(regions.size());
        for (const auto& entry : regions)
            ascending.push_back(entry.first);
        std::sort(ascending.begin(), ascending.end());

        std::unordered_map<std::int32_t, std::unique_ptr<ColorRegion>> grouped;
        std::vector<std::int32_t> groupedCodes;
        std::vector<SxRgbaPixel> done;
        for (const SxRgbaPixel& colour : palette)
        {
            if (std::any_of(done.begin(), done.end(), [&](const SxRgbaPixel& d) { return regionSameColour(d, colour); }))
                continue;
            done.push_back(colour);
            std::unique_ptr<ColorRegion> joined;
            for (const std::int32_t code : ascending)
            {
                const ColorRegion& region = *regions.at(code);
                // A region whose colour is not exactly in the palette joins no group and
                // disappears when the old set is cleared, so snapToPalette has to run first.
                if (region.meanRed != colour.red || region.meanGreen != colour.green ||
                    region.meanBlue != colour.blue)
                    continue;
                if (joined == nullptr)
                {
                    joined = std::make_unique<ColorRegion>(region.code);
                    joined->meanRed = region.meanRed;
                    joined->meanGreen = region.meanGreen;
                    joined->meanBlue = region.meanBlue;
                }
                joined->pixels.insert(joined->pixels.end(), region.pixels.begin(), region.pixels.end());
            }
            if (joined != nullptr)
            {
                groupedCodes.push_back(joined->code);
                const std::int32_t code = joined->code;
                grouped.emplace(code, std::move(joined));
            }
        }
        clearRegions();
        regions = std::move(grouped);
        codes = std::move(groupedCodes);
    }
    if (!paint)
        return;
    const int w = output.getWidth();
    const int h = output.getHeight();
    for (const std::int32_t code : codes)
    {
        const ColorRegion* region = find(code);
        if (region == nullptr)
            continue;
        const SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(region->meanRed),
                                                          static_cast<std::uint8_t>(region->meanGreen),
                                                          static_cast<std::uint8_t>(region->meanBlue));
        // The coordinates come from the label image, which may be larger than output.
        for (const auto& [x, y] : region->pixels)
            if (x >= 0 && y >= 0 && x < w && y < h)
                output.setPixel(colour, x, y);
    }
}

// Pixels are visited row by row, so a new region's first pixel is the leftmost one of its top row.
// The labels change in place, and a second run on the same image would shift the codes again.
bool buildColorRegions(SxImageRgbaBytes& labels, ColorRegionMap& map)
{
    const int w = labels.getWidth();
    const int h = labels.getHeight();
    SxRgbaPixel* pixels = labels.getData();
    ColorRegion* last = nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            SxRgbaPixel& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            // White plus one would need a 25th bit (0xFFFFFF + 1 = 0x1000000), so it is lowered
            // before the code is formed.
            if (p.red == 255 && p.green == 255 && p.blue == 255)
                p.red = p.green = p.blue = 254;
            // The + 1 carries across channels: (0, 0, 255) is 255, becomes 256 and is stored as
            // (0, 1, 0). Black becomes 1, so no region has code 0.
            const std::int32_t code = regionRgbCode(p) + 1;
            p.red = static_cast<std::uint8_t>(code >> 16);
            p.green = static_cast<std::uint8_t>(code >> 8);
            p.blue = static_cast<std::uint8_t>(code);
            // Runs of one code skip the lookup. The pointer survives growth of the map because the
            // regions are held through unique_ptr.
            if (last == nullptr || last->code != code)
            {
                auto& slot = map.regions[code];
                if (slot == nullptr)
                    slot = std::make_unique<ColorRegion>(code);
                last = slot.get();
            }
            last->addPixel(x, y);
        }
    map.codes.clear();
    for (const auto& entry : map.regions)
        map.codes.push_back(entry.first);
    std::sort(map.codes.begin(), map.codes.end());
    buildRegionAdjacency(labels, map);
    return true;
}

// Expects the rewritten labels, whose colours match map.codes. Looking in all eight directions
// from each pixel finds a border from both sides, so the lists come out symmetric.
void buildRegionAdjacency(const SxImageRgbaBytes& labels, ColorRegionMap& map)
{
    static constexpr int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const int w = labels.getWidth();
    const int h = labels.getHeight();
    const SxRgbaPixel* pixels = labels.getData();
    const auto codeAt = [&](int x, int y)
    { return regionRgbCode(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]); };
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> found;
    std::int32_t lastCode = -1;
    std::vector<std::int32_t>* list = nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const std::int32_t code = codeAt(x, y);
            if (list == nullptr || code != lastCode)
            {
                list = &found[code];
                lastCode = code;
            }
            for (const auto& offset : offsets)
            {
                const int nx = x + offset[0];
                const int ny = y + offset[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const std::int32_t other = codeAt(nx, ny);
                if (other != code && !regionListHolds(*list, other))
                    list->push_back(other);
            }
        }
    // A region without neighbours still gets an empty list, so contains() holds for each code of
    // the map.
    for (const std::int32_t code : map.codes)
    {
        const auto at = found.find(code);
        map.adjacency.setNeighbours(code, at != found.end() ? std::move(at->second) : std::vector<std::int32_t>());
    }
}

// The code here is the packed colour without the + 1, which on a rewritten label image is the
// region code itself. An empty pixel list gives true.
bool allPixelsHaveColor(const SxImageRgbaBytes& image, std::int32_t colourCode,
                        const std::vector<std::pair<int, int>>& pixels)
{
    return std::all_of(pixels.begin(), pixels.end(),
                       [&](const auto& p) { return regionRgbCode(image.getPixel(p.first, p.second)) == colourCode; });
}

bool compareRegionSize(const ColorRegion& a, const ColorRegion& b)
{
    if (a.pixels.size() != b.pixels.size())
        return a.pixels.size() > b.pixels.size();
    return a.code < b.code;
}

bool compareRegionBrightness(const ColorRegion& a, const ColorRegion& b)
{
    const auto brightness = [](const ColorRegion& r)
    {
        const float red = r.meanRed / 255.0f, green = r.meanGreen / 255.0f, blue = r.meanBlue / 255.0f;
        const float rr = red * red, gg = green * green, bb = blue * blue;
        // The weights add up to 1, so black gives 0 and white 1; pure green gives about 0.83 and
        // pure red about 0.49.
        return static_cast<float>(std::sqrt(0.241 * rr + 0.691 * gg + 0.068 * bb));
    };
    return brightness(a) > brightness(b);
}
