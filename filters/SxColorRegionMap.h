#pragma once

// The regions of a label image (every region painted in one flat colour), keyed
// by their 24-bit colour plus one: each region's pixels, its colour (a mean in
// a source photo, or a palette colour) and the regions touching it (eight-way).
// On top: snapping to a palette, grouping the regions that share a palette
// colour, painting, merging two regions and ordering by size.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "image/SxPalette.h"

class SxImageRgbaBytes;

struct ColorRegion
{
    explicit ColorRegion(std::int32_t regionCode) : code(regionCode) {}
    void addPixel(int x, int y) { pixels.emplace_back(x, y); }
    // Smallest x and y and the extent in each direction; the region must
    // have a pixel.
    void getBounds(int& x, int& y, int& width, int& height) const;

    float meanRed = 0.0f;
    float meanGreen = 0.0f;
    float meanBlue = 0.0f;
    std::int32_t code = 0;
    std::vector<std::pair<int, int>> pixels;
};

// Each code's neighbours, sorted ascending, without duplicates or itself.
class RegionAdjacency
{
public:
    std::vector<std::int32_t> getNeighbours(std::int32_t code) const;
    // Sorts the list and stores it under code.
    void setNeighbours(std::int32_t code, std::vector<std::int32_t> list);
    void removeCode(std::int32_t code) { lists.erase(code); }
    bool contains(std::int32_t code) const { return lists.count(code) != 0; }

private:
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> lists;
};

struct RegionCodePair
{
    RegionCodePair(std::int32_t a, std::int32_t b) : first(std::min(a, b)), second(std::max(a, b)) {}
    std::int32_t first;
    std::int32_t second;
};

class ColorRegionMap
{
public:
    // An empty map (for buildColorRegions).
    ColorRegionMap() = default;
    // Reads the regions of labels (rewriting its colours to the codes),
    // clears output and reseeds the segmentation generator with seed; with a
    // palette, every region takes its nearest palette colour to its mean in
    // source, regions of one palette colour are grouped when group is set,
    // and painted into output (opaque; pixels outside output are skipped)
    // when paint is set. A colour repeated in the palette groups nothing more.
    ColorRegionMap(SxImageRgbaBytes& output, const SxImageRgbaBytes& source, SxImageRgbaBytes& labels,
                   const SxPalette& palette, bool paint, bool group, unsigned int seed);
    ColorRegionMap(const ColorRegionMap&) = delete;
    ColorRegionMap& operator=(const ColorRegionMap&) = delete;

    // The region of code, or null.
    ColorRegion* find(std::int32_t code) const;
    // Merges two existing regions into the larger (on a tie the smaller code).
    void mergeRegions(RegionCodePair pair);
    // Merges touching regions of one and the same colour in image.
    void mergeUniformNeighbours(const SxImageRgbaBytes& image);
    bool isRegionUniform(const SxImageRgbaBytes& image, std::int32_t code) const;
    bool hasColorOf(const SxImageRgbaBytes& image, const ColorRegion& a, std::int32_t codeB) const;
    // Largest first, then the smaller code.
    void sortCodesBySize();
    void computeMeanColors(const SxImageRgbaBytes& image);
    // Each region's colour becomes its nearest palette colour (the first of
    // equal distances); an empty palette makes every region black.
    void snapToPalette(const SxPalette& palette);
    void groupAndPaint(SxImageRgbaBytes& output, const SxPalette& palette, bool paint, bool group);
    // Deletes every region; codes and adjacency stay.
    void clearRegions() { regions.clear(); }

    std::unordered_map<std::int32_t, std::unique_ptr<ColorRegion>> regions;
    std::vector<std::int32_t> codes;
    RegionAdjacency adjacency;
};

// Fills an empty map from a label image and rewrites its colours to the codes
// (white shares 0xFEFEFF with (254, 254, 254)). Always true.
bool buildColorRegions(SxImageRgbaBytes& labels, ColorRegionMap& map);
// The eight-way neighbours of every code, from the rewritten label image.
void buildRegionAdjacency(const SxImageRgbaBytes& labels, ColorRegionMap& map);
// Every listed pixel's (red << 16) | (green << 8) | blue is colourCode.
bool allPixelsHaveColor(const SxImageRgbaBytes& image, std::int32_t colourCode,
                        const std::vector<std::pair<int, int>>& pixels);
// More pixels first, then the smaller code.
bool compareRegionSize(const ColorRegion& a, const ColorRegion& b);
// Brighter first (perceived brightness of the region's colour).
bool compareRegionBrightness(const ColorRegion& a, const ColorRegion& b);
