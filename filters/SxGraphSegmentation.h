#pragma once

// Graph-based segmentation: every pixel a node, joined to its right, lower,
// lower-right and upper-right neighbours by edges weighted by the distance of
// the smoothed colours; a disjoint-set forest merges components in order of
// increasing weight while the weight stays within both components' adaptive
// thresholds (k / size), then components below minSize join a neighbour.
// Edges of equal weight are taken in the order they were built, so a
// segmentation is the same on every library and thread count.
#include <cstdint>
#include <memory>
#include <vector>

#include "image/SxPalette.h"
#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;

// Three bytes a pixel (channel 0, 1, 2 = red, green, blue), rows back to back.
struct SegmentationRgbImage
{
    SegmentationRgbImage(int width, int height, bool zeroFill);
    std::uint8_t* pixel(int x, int y) noexcept { return rows[static_cast<std::size_t>(y)] + 3 * x; }
    const std::uint8_t* pixel(int x, int y) const noexcept { return rows[static_cast<std::size_t>(y)] + 3 * x; }

    std::unique_ptr<std::uint8_t[]> bytes;
    std::vector<std::uint8_t*> rows;
    int width = 0;
    int height = 0;
};

// One float a pixel.
struct SegmentationFloatImage
{
    SegmentationFloatImage(int width, int height, bool zeroFill);

    std::unique_ptr<float[]> values;
    std::vector<float*> rows;
    int width = 0;
    int height = 0;
};

struct GraphEdge
{
    float weight = 0.0f;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

struct DisjointSetElement
{
    std::int32_t rank = 0;
    std::int32_t parent = 0;
    std::int32_t size = 1;
    SxRgbaPixel colour; // the component's mean colour at a root
};

class DisjointSetForest
{
public:
    explicit DisjointSetForest(int elementCount);

    // The root of x; x's own link is pointed at it.
    int find(int x);
    // Joins two roots by rank.
    void join(int x, int y);
    int size(int root) const { return elements[static_cast<std::size_t>(root)].size; }

    std::vector<DisjointSetElement> elements;
    std::int32_t numSets = 0;
    std::int32_t numElements = 0;
};

// The half Gaussian kernel (index 0 the centre); sigma at or below 0.01 acts
// as 0.01.
std::vector<float> makeGaussianKernel(float sigma);
// Scales the half kernel so that the full symmetric kernel sums to 1.
void normalizeKernel(std::vector<float>& kernel);
// One horizontal pass (edge pixels repeated), written transposed: destination
// is source height x source width.
void convolveRowsTransposed(const SegmentationFloatImage& source, SegmentationFloatImage& destination,
                            const std::vector<float>& kernel);
// Separable Gaussian smoothing into a new image.
std::unique_ptr<SegmentationFloatImage> smoothFloatImage(const SegmentationFloatImage& image, float sigma);

bool compareEdgeWeights(const GraphEdge& a, const GraphEdge& b);

// Sorts the edges in place by (weight, position) and merges: the forest of
// nodeCount elements.
std::unique_ptr<DisjointSetForest> segmentGraph(int nodeCount, int edgeCount, GraphEdge* edges, float k);

// The forest with the mean colour (alpha 255, truncated means) in each root.
std::unique_ptr<DisjointSetForest> segmentRgbImage(const SegmentationRgbImage& rgb, float sigma, float k,
                                                   int minSize, int& componentCount);
// Every pixel its component's mean colour.
std::unique_ptr<SegmentationRgbImage> segmentRgbImageToMeanColors(const SegmentationRgbImage& rgb, float sigma,
                                                                  float k, int minSize, int& componentCount);
// Every component one palette colour, drawn for its root from the shared
// generator (one draw a pixel). An empty palette gives a copy of rgb and a
// count of 0.
std::unique_ptr<SegmentationRgbImage> segmentRgbImageToPalette(const SegmentationRgbImage& rgb, float sigma,
                                                               float k, int minSize, int& componentCount,
                                                               const SxPalette& palette);

// The image entry points: minSize truncated toward zero; alpha kept.
std::unique_ptr<DisjointSetForest> segmentImageToForest(const SxImageRgbaBytes& image, float sigma, float k,
                                                        float minSize);
void segmentImageToMeanColors(SxImageRgbaBytes& image, float sigma, float k, float minSize);
// An empty palette leaves the image alone.
void segmentImageToPalette(SxImageRgbaBytes& image, float sigma, float k, float minSize, const SxPalette& palette);
// The gradient-minima filter at threshold 10.
void markGradientMinimaDefault(SxImageRgbaBytes& image, float sigma);
