/*
 * Splits a picture into regions of similar colour by treating pixels as nodes of a graph and
 * joining them along edges to their neighbours. The picture is copied to a work image, its
 * channels are smoothed, and each pair of neighbours gets an edge weighted by colour distance. The
 * edges are sorted and then walked from light to heavy, joining nodes in a disjoint-set forest;
 * this order is what the join rule rests on. Callers then look up each pixel's root with find and
 * paint the region in its mean colour or a palette colour. Colours kept per element count only at
 * the roots.
 */
#include "filters/SxGraphSegmentation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/SxWorkerPool.h"
#include "image/SxCImgFilters.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMemory.h"
#include "image/SxRandomNumbers.h"

// One block holds all the pixels, and rows points into it, so with a width of 4 row 2 starts at
// byte 24. Without zeroFill the bytes are undefined until the caller has written them.
SegmentationRgbImage::SegmentationRgbImage(int w, int h, bool zeroFill) : width(w), height(h)
{
    // Widened before the product, so large sizes do not overflow an int; a negative side counts as
    // 0.
    const auto count = static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 3;
    bytes.reset(new std::uint8_t[count]);
    if (zeroFill)
        std::memset(bytes.get(), 0, count);
    rows.resize(static_cast<std::size_t>(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] = bytes.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
}

// The layout of the byte image with one float a pixel. Convolution results go in without zeroFill,
// as every value is written anyway.
SegmentationFloatImage::SegmentationFloatImage(int w, int h, bool zeroFill) : width(w), height(h)
{
    const auto count = static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0));
    values.reset(new float[count]);
    if (zeroFill)
        std::fill_n(values.get(), count, 0.0f);
    rows.resize(static_cast<std::size_t>(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] = values.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
}

DisjointSetForest::DisjointSetForest(int elementCount)
    : elements(static_cast<std::size_t>(std::max(elementCount, 0))), numSets(std::max(elementCount, 0)),
      numElements(std::max(elementCount, 0))
{
    // Each element starts as its own parent, which is how findRoot recognises a root.
    for (int i = 0; i < numElements; ++i)
        elements[static_cast<std::size_t>(i)].parent = i;
}

namespace
{
// The find and the join by rank of a forest of nodes with parent, rank and
// size: DisjointSetForest's elements, and the compact nodes of a merge.
template <typename Node>
int findRoot(Node* nodes, int x)
{
    // Follows the parents until a node is its own parent, then links only x straight to that root.
    // In a chain 5, 3, 2, 1 a find of 5 links 5 to 1, while 3 still points to 2. So a find writes
    // to the forest, and one forest must not be searched by several threads at once.
    int root = x;
    while (nodes[root].parent != root)
        root = nodes[root].parent;
    nodes[x].parent = root;
    return root;
}

// Joins two roots by rank; returns the new root.
template <typename Node>
int joinRoots(Node* nodes, int x, int y)
{
    // Both must be roots, and different ones: a root joined to itself would have its size doubled.
    Node& nx = nodes[x];
    Node& ny = nodes[y];
    // The tree of lower rank goes under the other, which keeps the paths short. Size is kept up to
    // date at the new root only.
    if (nx.rank > ny.rank)
    {
        ny.parent = x;
        nx.size += ny.size;
        return x;
    }
    nx.parent = y;
    ny.size += nx.size;
    // The rank grows only when two equal ones meet: two single nodes give the root y with rank 1
    // and size 2.
    if (nx.rank == ny.rank)
        ++ny.rank;
    return y;
}
} // namespace

int DisjointSetForest::find(int x)
{
    return findRoot(elements.data(), x);
}

void DisjointSetForest::join(int x, int y)
{
    // The set count drops whatever is passed, so callers must pass two different roots, as find
    // returns them.
    joinRoots(elements.data(), x, y);
    --numSets;
}

std::vector<float> makeGaussianKernel(float sigma)
{
    // The lower bound avoids a division by zero. At 0.01 the kernel has two entries, 1 and
    // practically 0, so such a sigma leaves the picture as it was.
    const float s = sigma > 0.01f ? sigma : 0.01f;
    // Only the centre and one side are stored, out to four sigma: sigma 0.8 gives 3.2, rounded up
    // to 4, plus the centre makes 5 entries.
    const int length = static_cast<int>(std::ceil(static_cast<double>(s) * 4.0)) + 1;
    std::vector<float> kernel(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
    {
        const float ratio = static_cast<float>(i) / s;
        const float q = ratio * ratio;
        kernel[static_cast<std::size_t>(i)] = static_cast<float>(std::exp(-0.5 * static_cast<double>(q)));
    }
    return kernel;
}

void normalizeKernel(std::vector<float>& kernel)
{
    if (kernel.empty())
        return;
    float sum = 0.0f;
    for (std::size_t i = 1; i < kernel.size(); ++i)
        sum += std::fabs(kernel[i]);
    // Entries after the first are used on both sides of the pixel and so count twice. {1, 0.5}
    // sums to 2 and becomes {0.5, 0.25}, and 0.25 + 0.5 + 0.25 is 1 again, so flat areas keep
    // their value.
    sum = 2.0f * sum + std::fabs(kernel[0]);
    for (float& value : kernel)
        value /= sum;
}

void convolveRowsTransposed(const SegmentationFloatImage& source, SegmentationFloatImage& destination,
                            const std::vector<float>& kernel)
{
    // The destination must have the source's width and height exchanged, and the kernel needs at
    // least its centre entry.
    const int w = source.width;
    const int n = static_cast<int>(kernel.size());
    sxParallelPixelRows(0, source.height, w,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                            {
                                const float* row = source.rows[static_cast<std::size_t>(y)];
                                for (int x = 0; x < w; ++x)
                                {
                                    float value = kernel[0] * row[x];
                                    // Places beyond a border are clamped to it, so the outermost
                                    // pixel is repeated and the weights still add up to 1.
                                    for (int i = 1; i < n; ++i)
                                        value += kernel[static_cast<std::size_t>(i)] *
                                                 (row[std::max(x - i, 0)] + row[std::min(x + i, w - 1)]);
                                    // The result of (x, y) goes to row x, column y. Each source
                                    // row fills a column of its own, so the rows can be worked on
                                    // in parallel.
                                    destination.rows[static_cast<std::size_t>(x)][y] = value;
                                }
                            }
                        });
}

std::unique_ptr<SegmentationFloatImage> smoothFloatImage(const SegmentationFloatImage& image, float sigma)
{
    std::vector<float> kernel = makeGaussianKernel(sigma);
    normalizeKernel(kernel);
    // The first pass smooths along the rows and turns the picture on its side; the second does the
    // same again, which smooths the former columns and turns it back. Hence the exchanged sides
    // here.
    SegmentationFloatImage temporary(image.height, image.width, false);
    convolveRowsTransposed(image, temporary, kernel);
    auto smoothed = std::make_unique<SegmentationFloatImage>(image.width, image.height, false);
    convolveRowsTransposed(temporary, *smoothed, kernel);
    return smoothed;
}

bool compareEdgeWeights(const GraphEdge& a, const GraphEdge& b)
{
    return a.weight < b.weight;
}

namespace
{
// A stable sort by weight (so by weight, then position): the weights are
// never negative, so their bit patterns sort as the numbers do; three passes
// of 11 bits. Each pass counts and moves the edges in fixed parts of the
// array on the worker threads; a part's edges of one digit go after those of
// the parts before it, so the order is the sequential one on any number of
// threads.
void graphSortEdgesByWeight(GraphEdge* edges, std::size_t count)
{
    if (count < 2)
        return;
    // The parts have a fixed size rather than one derived from the number of threads. The count is
    // rounded up, so 65537 edges make two parts, the second with a single edge.
    constexpr std::size_t partSize = std::size_t{1} << 16;
    constexpr std::size_t digits = 2048;
    const std::size_t parts = (count + partSize - 1) / partSize;
    const auto partEnd = [count](std::size_t part) { return std::min(count, (part + 1) * partSize); };
    const std::unique_ptr<void, SxPixelMemoryFree> spare(sxAllocatePixelMemory(count * sizeof(GraphEdge), false));
    // One table of 2048 counters for each part: first the counts of its digits, then the places
    // where its edges go.
    std::vector<std::uint32_t> starts(parts * digits);
    GraphEdge* from = edges;
    GraphEdge* to = static_cast<GraphEdge*>(spare.get());
    const auto key = [](const GraphEdge& e)
    {
        std::uint32_t bits = 0;
        // The bits of the float are copied, not converted, to serve as the sort key.
        std::memcpy(&bits, &e.weight, sizeof bits);
        return bits;
    };
    // The shifts are 0, 11 and 22, from the lowest digit to the highest, which together cover all
    // 32 bits.
    for (int shift = 0; shift < 33; shift += 11)
    {
        sxParallelRows(0, static_cast<int>(parts),
                       [&](int firstPart, int endPart)
                       {
                           for (auto part = static_cast<std::size_t>(firstPart); part < static_cast<std::size_t>(endPart); ++part)
                           {
                               std::uint32_t* counts = starts.data() + part * digits;
                               std::fill_n(counts, digits, 0u);
                               for (std::size_t i = part * partSize; i < partEnd(part); ++i)
                                   ++counts[(key(from[i]) >> shift) & 2047u];
                           }
                       },
                       1);
        std::uint32_t next = 0;
        // Turns counts into start places, digit by digit and within a digit part by part. If digit
        // 0 occurs 3 times in part 0 and 2 times in part 1, they start at 0 and 3, and digit 1
        // starts at 5.
        for (std::size_t d = 0; d < digits; ++d)
            for (std::size_t part = 0; part < parts; ++part)
            {
                std::uint32_t& start = starts[part * digits + d];
                const std::uint32_t n = start;
                start = next;
                next += n;
            }
        sxParallelRows(0, static_cast<int>(parts),
                       [&](int firstPart, int endPart)
                       {
                           for (auto part = static_cast<std::size_t>(firstPart); part < static_cast<std::size_t>(endPart); ++part)
                           {
                               std::uint32_t* next = starts.data() + part * digits;
                               // A part advances only its own counters, so no two threads write to
                               // one place. Reading forward keeps edges of equal digits in order,
                               // which the later passes need to preserve the work of the earlier
                               // ones.
                               for (std::size_t i = part * partSize; i < partEnd(part); ++i)
                                   new (to + next[(key(from[i]) >> shift) & 2047u]++) GraphEdge(from[i]);
                           }
                       },
                       1);
        std::swap(from, to);
    }
    // Three passes leave the result in the spare array, so it is copied back to where the caller
    // expects it.
    if (from != edges)
        sxParallelRows(0, static_cast<int>(parts),
                       [&](int firstPart, int endPart)
                       {
                           const std::size_t first = static_cast<std::size_t>(firstPart) * partSize;
                           std::memcpy(edges + first, from + first,
                                       (partEnd(static_cast<std::size_t>(endPart) - 1) - first) * sizeof(GraphEdge));
                       },
                       1);
}

// The forest of a merge while it runs, with each root's threshold beside its
// links so that an edge touches one place per node.
struct GraphMergeNode
{
    std::int32_t parent;
    // Rank, size and threshold are up to date only while the node is a root.
    std::int32_t rank;
    std::int32_t size;
    // The heaviest edge along which this component still accepts a join.
    float threshold;
};

// The nodes of the coming edges are fetched ahead, as they lie anywhere in
// the forest: the nodes themselves 32 edges ahead, their parents (mostly the
// roots) 8 edges ahead, once the nodes have arrived.
constexpr int graphNodesAhead = 32;
constexpr int graphParentsAhead = 8;

void graphFetchNodes(const GraphMergeNode* nodes, const GraphEdge* edges, int i, int edgeCount)
{
    // The check keeps the look ahead inside the edge array. Fetching is only a hint to the
    // processor and does not change the result; it asks for write access because findRoot writes
    // the links.
    if (i + graphNodesAhead < edgeCount)
    {
        __builtin_prefetch(nodes + edges[i + graphNodesAhead].a, 1);
        __builtin_prefetch(nodes + edges[i + graphNodesAhead].b, 1);
    }
    if (i + graphParentsAhead < edgeCount)
    {
        // This reads the node itself to learn its parent, which is why it comes later than the
        // fetch of that node.
        __builtin_prefetch(nodes + nodes[edges[i + graphParentsAhead].a].parent, 1);
        __builtin_prefetch(nodes + nodes[edges[i + graphParentsAhead].b].parent, 1);
    }
}

// The threshold pass over sorted edges and, with mergeSmall, the merge of
// components smaller than minSize along the same edges (its finds shorten
// links even when nothing is small enough).
std::unique_ptr<DisjointSetForest> graphMergeSortedEdges(int nodeCount, int edgeCount, const GraphEdge* edges, float k,
                                                         bool mergeSmall, int minSize)
{
    const auto n = static_cast<std::size_t>(std::max(nodeCount, 0));
    const std::unique_ptr<void, SxPixelMemoryFree> memory(sxAllocatePixelMemory(n * sizeof(GraphMergeNode), false));
    GraphMergeNode* const forest = static_cast<GraphMergeNode*>(memory.get());
    // The memory is raw, so every node is constructed here: its own root, size 1, threshold k.
    for (std::size_t i = 0; i < n; ++i)
        new (forest + i) GraphMergeNode{static_cast<std::int32_t>(i), 0, 1, k};
    int joins = 0;
    for (int i = 0; i < edgeCount; ++i)
    {
        graphFetchNodes(forest, edges, i, edgeCount);
        const GraphEdge& edge = edges[i];
        const int a = findRoot(forest, edge.a);
        const int b = findRoot(forest, edge.b);
        // Both components must accept the edge. Two single pixels join if its weight is at most k;
        // an edge inside one component is skipped.
        if (a != b && edge.weight <= forest[a].threshold && edge.weight <= forest[b].threshold)
        {
            const int root = joinRoots(forest, a, b);
            ++joins;
            // Because the edges come in ascending order, this weight is the largest in the joined
            // component. The added slack shrinks as it grows: with k 500 and weight 10, size 2
            // gives 260 and size 100 would give 15. A larger k therefore yields larger regions.
            forest[root].threshold = edge.weight + k / static_cast<float>(forest[root].size);
        }
    }
    // The second walk ignores the thresholds and joins if either side is too small, so a small
    // component goes to a neighbour along its lightest edge leading out. A minSize of 1 or less
    // joins nothing.
    if (mergeSmall)
        for (int i = 0; i < edgeCount; ++i)
        {
            graphFetchNodes(forest, edges, i, edgeCount);
            const int a = findRoot(forest, edges[i].a);
            const int b = findRoot(forest, edges[i].b);
            if (a != b && (forest[a].size < minSize || forest[b].size < minSize))
            {
                // The new root's threshold is left as it is, since nothing reads it after the
                // first walk.
                joinRoots(forest, a, b);
                ++joins;
            }
        }
    auto result = std::make_unique<DisjointSetForest>(nodeCount);
    for (std::size_t i = 0; i < n; ++i)
    {
        DisjointSetElement& element = result->elements[i];
        element.parent = forest[i].parent;
        element.rank = forest[i].rank;
        element.size = forest[i].size;
    }
    // A new forest counts every node as a set and each join removed one: 12 nodes and 9 joins
    // leave 3.
    result->numSets -= joins;
    return result;
}

// Smoothing, edges, threshold pass and the merge of small components: steps
// shared by the forest and the palette variant. Leaves the edges sorted.
std::unique_ptr<DisjointSetForest> graphBuildForest(const SegmentationRgbImage& rgb, float sigma, float k, int minSize)
{
    const int w = rgb.width;
    const int h = rgb.height;
    // Returning here also protects the unsigned edge counts below, where a width of 0 would make w
    // - 1 wrap around.
    if (w <= 0 || h <= 0)
        return std::make_unique<DisjointSetForest>(0);

    std::unique_ptr<SegmentationFloatImage> smoothed[3];
    {
        // The inner block frees the unsmoothed channels before the much larger edge array is
        // allocated.
        SegmentationFloatImage channels[3] = {{w, h, false}, {w, h, false}, {w, h, false}};
        sxParallelPixelRows(0, h, w,
                            [&](int firstRow, int endRow)
                            {
                                for (int y = firstRow; y < endRow; ++y)
                                    for (int x = 0; x < w; ++x)
                                        for (int c = 0; c < 3; ++c)
                                            channels[c].rows[static_cast<std::size_t>(y)][x] = rgb.pixel(x, y)[c];
                            });
        for (int c = 0; c < 3; ++c)
            smoothed[c] = smoothFloatImage(channels[c], sigma);
    }

    // Edges of a row: right, down, down-right, up-right for each pixel.
    const auto rowEdges = [w, h](int y)
    {
        // These counts must match the edges written further down exactly, as they fix where each
        // row's edges go. In a picture 3 wide and 2 high, row 0 has 2 + 3 + 2 = 7 edges and row 1
        // has 2 + 2 = 4.
        std::size_t n = static_cast<std::size_t>(w - 1);
        if (y < h - 1)
            n += static_cast<std::size_t>(w) + static_cast<std::size_t>(w - 1);
        if (y > 0)
            n += static_cast<std::size_t>(w - 1);
        return n;
    };
    // Running totals, so row y writes from rowStart[y] and the last entry is the number of all
    // edges: 0, 7, 11 in that example.
    std::vector<std::size_t> rowStart(static_cast<std::size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y)
        rowStart[static_cast<std::size_t>(y) + 1] = rowStart[static_cast<std::size_t>(y)] + rowEdges(y);
    const std::size_t edgeCount = rowStart.back();
    const std::unique_ptr<void, SxPixelMemoryFree> edgeMemory(sxAllocatePixelMemory(edgeCount * sizeof(GraphEdge), false));
    GraphEdge* const edges = static_cast<GraphEdge*>(edgeMemory.get());
    const auto weight = [&](int x1, int y1, int x2, int y2)
    {
        // The straight distance between two smoothed colours: differences of 3, 4 and 0 give 5. It
        // is never negative, which the sort by bit pattern relies on.
        float sum = 0.0f;
        for (int c = 0; c < 3; ++c)
        {
            const float d = smoothed[c]->rows[static_cast<std::size_t>(y1)][x1] -
                            smoothed[c]->rows[static_cast<std::size_t>(y2)][x2];
            sum += d * d;
        }
        return std::sqrt(sum);
    };
    sxParallelPixelRows(0, h, w,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                            {
                                // Each row has its own stretch of the array, so the threads need
                                // no shared counter and the edges stand in the same order however
                                // the rows are divided.
                                GraphEdge* e = edges + rowStart[static_cast<std::size_t>(y)];
                                for (int x = 0; x < w; ++x)
                                {
                                    const int p = y * w + x;
                                    // Four directions are enough: the other four neighbours of a
                                    // pixel make the edge to it from their side, so no pair occurs
                                    // twice.
                                    if (x < w - 1)
                                        new (e++) GraphEdge{weight(x, y, x + 1, y), p, p + 1};
                                    if (y < h - 1)
                                        new (e++) GraphEdge{weight(x, y, x, y + 1), p, p + w};
                                    if (x < w - 1 && y < h - 1)
                                        new (e++) GraphEdge{weight(x, y, x + 1, y + 1), p, p + w + 1};
                                    if (x < w - 1 && y > 0)
                                        new (e++) GraphEdge{weight(x, y, x + 1, y - 1), p, p - w + 1};
                                }
                            }
                        });
    // The weights are now in the edges, so the channels are released before the sort takes its
    // spare array.
    for (auto& channel : smoothed)
        channel.reset();

    graphSortEdgesByWeight(edges, edgeCount);
    return graphMergeSortedEdges(w * h, static_cast<int>(edgeCount), edges, k, true, minSize);
}
} // namespace

std::unique_ptr<DisjointSetForest> segmentGraph(int nodeCount, int edgeCount, GraphEdge* edges, float k)
{
    // A negative count is treated as no edges, leaving every node a set of its own. The caller's
    // edges are sorted in place, and their node numbers must lie in 0..nodeCount-1.
    edgeCount = std::max(edgeCount, 0);
    graphSortEdgesByWeight(edges, static_cast<std::size_t>(edgeCount));
    return graphMergeSortedEdges(nodeCount, edgeCount, edges, k, false, 0);
}

std::unique_ptr<DisjointSetForest> segmentRgbImage(const SegmentationRgbImage& rgb, float sigma, float k,
                                                   int minSize, int& componentCount)
{
    auto forest = graphBuildForest(rgb, sigma, k, minSize);
    componentCount = forest->numSets;
    const auto n = static_cast<std::size_t>(forest->numElements);
    // Four sums for each element: red, green, blue and the number of pixels. Only those at root
    // positions are filled, as find sends every pixel there.
    std::vector<std::int64_t> sums(n * 4, 0);
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x)
        {
            const auto r = static_cast<std::size_t>(forest->find(y * rgb.width + x)) * 4;
            const std::uint8_t* p = rgb.pixel(x, y);
            sums[r] += p[0];
            sums[r + 1] += p[1];
            sums[r + 2] += p[2];
            ++sums[r + 3];
        }
    for (std::size_t i = 0; i < n; ++i)
        if (sums[i * 4 + 3] > 0)
        {
            const std::int64_t count = sums[i * 4 + 3];
            // Whole-number division rounds the mean down: 10, 10 and 11 sum to 31 and give 10.
            forest->elements[i].colour =
                SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(sums[i * 4] / count),
                                      static_cast<std::uint8_t>(sums[i * 4 + 1] / count),
                                      static_cast<std::uint8_t>(sums[i * 4 + 2] / count));
        }
    return forest;
}

std::unique_ptr<SegmentationRgbImage> segmentRgbImageToMeanColors(const SegmentationRgbImage& rgb, float sigma,
                                                                  float k, int minSize, int& componentCount)
{
    auto forest = segmentRgbImage(rgb, sigma, k, minSize, componentCount);
    auto out = std::make_unique<SegmentationRgbImage>(rgb.width, rgb.height, true);
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x)
        {
            // The mean is stored at the root, so the colour has to be read through find and not
            // from the pixel's own element.
            const SxRgbaPixel c = forest->elements[static_cast<std::size_t>(forest->find(y * rgb.width + x))].colour;
            std::uint8_t* p = out->pixel(x, y);
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
        }
    return out;
}

std::unique_ptr<SegmentationRgbImage> segmentRgbImageToPalette(const SegmentationRgbImage& rgb, float sigma,
                                                               float k, int minSize, int& componentCount,
                                                               const SxPalette& palette)
{
    // Without a palette the picture comes back unchanged with a count of 0, and no random number
    // is drawn.
    if (palette.empty())
    {
        componentCount = 0;
        auto copy = std::make_unique<SegmentationRgbImage>(rgb.width, rgb.height, false);
        std::memcpy(copy->bytes.get(), rgb.bytes.get(),
                    static_cast<std::size_t>(rgb.width) * static_cast<std::size_t>(rgb.height) * 3);
        return copy;
    }
    auto forest = graphBuildForest(rgb, sigma, k, minSize);
    componentCount = forest->numSets;
    const auto n = static_cast<std::size_t>(forest->numElements);
    std::vector<SxRgbaPixel> colours(n);
    const auto count = static_cast<float>(palette.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        // A colour is drawn for every element, not just for the roots, so the number of draws from
        // the shared sequence depends on the picture's size and not on the regions found. Two
        // regions may get the same colour.
        const auto index = static_cast<std::size_t>(nextSharedRandomFloat() * count);
        // The bound keeps the index inside the palette should the product reach its size.
        colours[i] = palette[std::min(index, palette.size() - 1)];
    }
    auto out = std::make_unique<SegmentationRgbImage>(rgb.width, rgb.height, true);
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x)
        {
            const SxRgbaPixel c = colours[static_cast<std::size_t>(forest->find(y * rgb.width + x))];
            std::uint8_t* p = out->pixel(x, y);
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
        }
    return out;
}

namespace
{
// Takes over red, green and blue only; alpha plays no part in the segmentation.
SegmentationRgbImage graphWorkImageOf(const SxImageRgbaBytes& image)
{
    SegmentationRgbImage rgb(image.getWidth(), image.getHeight(), true);
    const SxRgbaPixel* pixels = image.getData();
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x)
        {
            const SxRgbaPixel& s = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb.width) +
                                          static_cast<std::size_t>(x)];
            std::uint8_t* p = rgb.pixel(x, y);
            p[0] = s.red;
            p[1] = s.green;
            p[2] = s.blue;
        }
    return rgb;
}

// Writes the three colours and leaves alpha as it was. The image must have the size of the work
// image.
void graphCopyColoursBack(const SegmentationRgbImage& rgb, SxImageRgbaBytes& image)
{
    SxRgbaPixel* pixels = image.getData();
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x)
        {
            SxRgbaPixel& d = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb.width) +
                                    static_cast<std::size_t>(x)];
            const std::uint8_t* p = rgb.pixel(x, y);
            d.red = p[0];
            d.green = p[1];
            d.blue = p[2];
        }
}
} // namespace

std::unique_ptr<DisjointSetForest> segmentImageToForest(const SxImageRgbaBytes& image, float sigma, float k,
                                                        float minSize)
{
    int count = 0;
    // The minimum size is cut to a whole number, so 20.9 acts as 20, and the component count is
    // dropped; the forest's numSets still holds it.
    return segmentRgbImage(graphWorkImageOf(image), sigma, k, static_cast<int>(minSize), count);
}

void segmentImageToMeanColors(SxImageRgbaBytes& image, float sigma, float k, float minSize)
{
    int count = 0;
    // The work image is a copy, so the picture is not changed until the finished result is copied
    // back.
    const auto result = segmentRgbImageToMeanColors(graphWorkImageOf(image), sigma, k, static_cast<int>(minSize), count);
    graphCopyColoursBack(*result, image);
}

void segmentImageToPalette(SxImageRgbaBytes& image, float sigma, float k, float minSize, const SxPalette& palette)
{
    // An empty palette would only give back the same colours, so the copies are spared.
    if (palette.empty())
        return;
    int count = 0;
    const auto result =
        segmentRgbImageToPalette(graphWorkImageOf(image), sigma, k, static_cast<int>(minSize), count, palette);
    graphCopyColoursBack(*result, image);
}

void markGradientMinimaDefault(SxImageRgbaBytes& image, float sigma)
{
    // Only sigma is left to the caller here; the other setting is fixed at 10.
    markGradientMinima(image, 10.0f, sigma);
}
