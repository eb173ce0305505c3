/*
 * Splits an image into superpixels: a coarse grid gives the first labels, then boundary cells
 * change sides, in blocks of halving size and at last pixel by pixel. After construction,
 * initialize fills the labels and the colour histograms, and iterate moves cells between
 * superpixels. During the block levels the current grid sits in the top-left corner of the
 * image-sized label and flag arrays, with rows one image width apart. Moves keep the superpixels'
 * pixel counts and histograms in step with the labels. The derived class judges pixels by distance
 * to a mean colour and position instead of by histogram. Free functions run it and paint, count,
 * renumber or outline label maps.
 */
#include "filters/SxSeeds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/SxSegmentationHelpers.h"
#include "gpu/passes/ColourPasses.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A negative side counts as zero, and the product is formed in size_t so that two large int sides
// do not overflow.
std::size_t seedsCellCount(int width, int height)
{
    return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
}
} // namespace

SEEDSRevised::SEEDSRevised(const SxImageRgbaBytes& image, int levels, int blockWidth, int blockHeight, int bins,
                           int neighbourhood, float threshold)
{
    // setUp must come first, because makeLabCopy tests the block sizes, levels and bins it stores.
    setUp(image, false, bins, levels, blockWidth, blockHeight, neighbourhood, threshold);
    makeLabCopy();
}

SEEDSRevised::SEEDSRevised(SeedsLabImage lab, int levels, int blockWidth, int blockHeight, int bins,
                           int neighbourhood, float threshold)
{
    // An image already in Lab is read through the pointer as it is, without a conversion or an
    // owned copy, so it has to stay alive as long as this object reads it.
    setUp(lab.lab, true, bins, levels, blockWidth, blockHeight, neighbourhood, threshold);
}

SEEDSRevised::SEEDSRevised(const SxImageRgbaBytes& image, int superpixels, int bins, int neighbourhood,
                           float threshold)
{
    // Levels and block sizes start at zero here, which isSegmentable rejects. chooseForCount
    // therefore has to fill them in before makeLabCopy, or the conversion would be skipped.
    setUp(image, false, bins, 0, 0, 0, neighbourhood, threshold);
    chooseForCount(superpixels);
    makeLabCopy();
}

SEEDSRevised::SEEDSRevised(SeedsLabImage lab, int superpixels, int bins, int neighbourhood, float threshold)
{
    setUp(lab.lab, true, bins, 0, 0, 0, neighbourhood, threshold);
    chooseForCount(superpixels);
}

SEEDSRevised::~SEEDSRevised()
{
    // labImage may point at the caller's image. Only the copy made by makeLabCopy belongs to this
    // object.
    if (ownsLabImage)
        delete labImage;
}

void SEEDSRevised::setUp(const SxImageRgbaBytes& image, bool imageIsLab, int bins, int levels, int blockWidth,
                         int blockHeight, int neighbourhood, float threshold)
{
    numberOfBins = bins;
    numberOfLevels = levels;
    minimumBlockWidth = blockWidth;
    minimumBlockHeight = blockHeight;
    neighbourhoodSize = neighbourhood;
    blockMoveThreshold = threshold;
    // A superpixel of this size or less gives nothing away in updateCell, so a superpixel keeps at
    // least one pixel and its count can serve as a divisor.
    minimumSuperpixelSize = 1;
    width = image.getWidth();
    height = image.getHeight();
    labImage = &image;
    ownsLabImage = false;
    convertLab = !imageIsLab;
}

void SEEDSRevised::makeLabCopy()
{
    // Settings that cannot segment the image leave the GPU alone.
    if (!convertLab || !isSegmentable())
        return;
    auto* lab = new SxImageRgbaBytes(width, height);
    lab->copyPixelsFrom(labImage);
    // When the GPU conversion reports failure, the pixels are converted from the source image, to
    // which labImage still points. The pointer is switched afterwards for that reason.
    if (!convertRgbToLabGpu(lab))
        labImage->toLabBytes(*lab);
    labImage = lab;
    ownsLabImage = true;
    // Clearing this keeps a second call from converting Lab values again and from losing the first
    // copy.
    convertLab = false;
}

// Tries block shapes and level counts and keeps the combination whose grid comes closest to the
// wanted number. For 640x480 and 400 superpixels, 4x3 blocks with 4 levels give top blocks of
// 32x24 pixels, so 20 * 20 = 400, an exact hit. If no combination fits even one top block in the
// image, the stored settings fail isSegmentable.
void SEEDSRevised::chooseForCount(int superpixels)
{
    int bestDifference = 0;
    bool found = false;
    for (int w = 2; w <= 4; ++w)
        for (int h = 2; h <= 4; ++h)
        {
            // Leaves out 2x4 and 4x2, so that the blocks stay near square.
            if (std::abs(w - h) > 1)
                continue;
            for (int levels = 2; levels <= 12; ++levels)
            {
                const double scale = std::pow(2.0, levels - 1);
                // Each axis is floored by itself, as in the integer divisions of initializeLabels,
                // so the count matches the grid that will be built.
                const int count = static_cast<int>(std::floor(width / (scale * w)) * std::floor(height / (scale * h)));
                const int difference = std::abs(superpixels - count);
                // The strict comparison lets the first of several equally good combinations win,
                // which favours narrow blocks and few levels.
                if (!found || difference < bestDifference)
                {
                    found = true;
                    bestDifference = difference;
                    minimumBlockWidth = w;
                    minimumBlockHeight = h;
                    numberOfLevels = levels;
                }
            }
        }
}

// Tells whether the settings can be used: at least one top-level block must fit in each direction,
// and a histogram may have at most 2^24 cells, which 256 bins per channel reach exactly. The bound
// on the levels is tested before the shift that depends on it.
bool SEEDSRevised::isSegmentable() const
{
    if (numberOfLevels < 1 || numberOfLevels > 24 || numberOfBins < 1 || minimumBlockWidth < 1 ||
        minimumBlockHeight < 1)
        return false;
    const long long scale = 1ll << (numberOfLevels - 1);
    return width >= minimumBlockWidth * scale && height >= minimumBlockHeight * scale &&
           static_cast<long long>(numberOfBins) * numberOfBins * numberOfBins <= (1ll << 24);
}

// Replaces the block size without rebuilding anything. Call it before initialize, since the
// labels, counts and histograms are laid out from these values.
void SEEDSRevised::setMinimumBlockSize(int blockWidth, int blockHeight)
{
    minimumBlockWidth = blockWidth;
    minimumBlockHeight = blockHeight;
}

// Levels count from 1 here, where level 1 is the minimum block and each further level doubles it:
// a minimum width of 3 at level 4 gives 8 * 3 = 24. histogram and blockCount count their levels
// from 0 instead.
int SEEDSRevised::getBlockWidth(int level) const
{
    return (1 << (level - 1)) * minimumBlockWidth;
}

int SEEDSRevised::getBlockHeight(int level) const
{
    return (1 << (level - 1)) * minimumBlockHeight;
}

// The division drops a partial block at the right edge. Its pixels are not lost, as the last
// column of blocks takes them in.
int SEEDSRevised::getBlocksX(int level) const
{
    return width / getBlockWidth(level);
}

int SEEDSRevised::getBlocksY(int level) const
{
    return height / getBlockHeight(level);
}

// The size of the top-level grid. Moves cannot empty a superpixel, so it also holds after iterate;
// it needs at least one level.
int SEEDSRevised::getNumberOfSuperpixels() const
{
    return (height / (minimumBlockHeight * (1 << (numberOfLevels - 1)))) *
           (width / (minimumBlockWidth * (1 << (numberOfLevels - 1))));
}

// First cell of the block's histogram, in a table that stores the blocks of a level row by row
// with histogramSize cells each. Level 0 holds the smallest blocks, so the blocks being moved at
// currentLevel are found at currentLevel - 1.
int* SEEDSRevised::histogram(int level, int row, int column)
{
    const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(levelBlocksX(level)) +
                       static_cast<std::size_t>(column);
    return histograms[static_cast<std::size_t>(level)].data() + index * static_cast<std::size_t>(histogramSize);
}

int& SEEDSRevised::blockCount(int level, int row, int column)
{
    return blockPixelCounts[static_cast<std::size_t>(level)]
                           [static_cast<std::size_t>(row) * static_cast<std::size_t>(levelBlocksX(level)) +
                            static_cast<std::size_t>(column)];
}

void SEEDSRevised::initialize()
{
    if (!isSegmentable())
    {
        // An image that cannot be segmented becomes one region with label 0. histogramsAllocated
        // is not set on this path, and iterate does nothing while it is unset.
        labels.assign(seedsCellCount(width, height), 0);
        updateFlags.assign(seedsCellCount(width, height), 0);
        labelsAllocated = true;
        currentLevel = 0;
        blocksX = width;
        blocksY = height;
        return;
    }
    // The labels come first because this step also fixes the superpixel grid; the histograms then
    // take their block layout from the same settings.
    initializeLabels();
    buildHistograms();
}

void SEEDSRevised::initializeLabels()
{
    currentLevel = numberOfLevels;
    currentBlockWidth = minimumBlockWidth << (numberOfLevels - 1);
    currentBlockHeight = minimumBlockHeight << (numberOfLevels - 1);
    blocksX = superpixelsX = width / currentBlockWidth;
    blocksY = superpixelsY = height / currentBlockHeight;
    labels.assign(seedsCellCount(width, height), -1);
    for (int y = 0; y < superpixelsY; ++y)
        for (int x = 0; x < superpixelsX; ++x)
            label(y, x) = y * superpixelsX + x;
    updateFlags.assign(seedsCellCount(width, height), 1);
    // At the top level each block is a whole superpixel and has nothing to give away, so work
    // starts one level lower. With a single level this leads straight to pixels.
    descendLevel();
    labelsAllocated = true;
}

// Carries the labels over to the next finer grid, where each child starts with its parent's label.
// Above level 0 a block splits in two along each axis; at level 0 the smallest blocks are spread
// over their pixels. Afterwards blocksX and blocksY describe the new grid.
void SEEDSRevised::descendLevel()
{
    --currentLevel;
    const int a = currentLevel;
    if (a > 0)
    {
        const int newX = width / (minimumBlockWidth << (a - 1));
        const int newY = height / (minimumBlockHeight << (a - 1));
        // The grid is expanded in place, so it runs from the last block back to the first.
        // Children land at twice the parent's row and column, never on a parent still to be read;
        // running forward would overwrite labels before their turn.
        for (int r = blocksY - 1; r >= 0; --r)
            for (int c = blocksX - 1; c >= 0; --c)
            {
                const int value = label(r, c);
                const bool lastRow = r == blocksY - 1;
                const bool lastColumn = c == blocksX - 1;
                // The finer grid can have one row or column more than double. For a width of 112,
                // blocks of 32 give 3 columns and blocks of 16 give 7, so the last parent covers
                // columns 4, 5 and 6.
                const int rowEnd = lastRow ? newY : 2 * r + 2;
                const int columnEnd = lastColumn ? newX : 2 * c + 2;
                for (int y = 2 * r; y < rowEnd; ++y)
                    for (int x = 2 * c; x < columnEnd; ++x)
                        label(y, x) = value;
            }
        blocksX = newX;
        blocksY = newY;
        currentBlockWidth = minimumBlockWidth << (a - 1);
        currentBlockHeight = minimumBlockHeight << (a - 1);
    }
    else if (a == 0)
    {
        const int oldX = blocksX;
        const int oldY = blocksY;
        // The labels are copied out first, because the forward loops below write pixels over cells
        // of the block grid that are read later.
        std::vector<int> grid(seedsCellCount(oldX, oldY));
        for (int r = 0; r < oldY; ++r)
            for (int c = 0; c < oldX; ++c)
                grid[static_cast<std::size_t>(r) * static_cast<std::size_t>(oldX) + static_cast<std::size_t>(c)] = label(r, c);
        for (int r = 0; r < oldY; ++r)
        {
            const int y0 = r * minimumBlockHeight;
            // The last row and column of blocks stretch to the image edge, just as buildHistograms
            // assigns the leftover pixels. Both must agree, or counts and labels would describe
            // different pixels.
            const int y1 = r == oldY - 1 ? height : y0 + minimumBlockHeight;
            for (int c = 0; c < oldX; ++c)
            {
                const int x0 = c * minimumBlockWidth;
                const int x1 = c == oldX - 1 ? width : x0 + minimumBlockWidth;
                const int value = grid[static_cast<std::size_t>(r) * static_cast<std::size_t>(oldX) + static_cast<std::size_t>(c)];
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        label(y, x) = value;
            }
        }
        blocksX = width;
        blocksY = height;
        currentBlockWidth = 1;
        currentBlockHeight = 1;
    }
}

// Gives each pixel one combined colour bin, counts the bins per smallest block and sums these
// histograms upward level by level. Bin limits follow the image's own colour distribution, so
// crowded value ranges are divided more finely than sparse ones.
void SEEDSRevised::buildHistograms()
{
    numberOfChannels = 3;
    histogramSize = static_cast<int>(std::pow(numberOfBins, 3.0));
    int cumulative[3][256] = {};
    int samples = 0;
    // Every fifth pixel in both directions is enough to estimate the distribution. Position (0, 0)
    // is included, so a non-empty image gives at least one sample.
    for (int y = 0; y < height; y += 5)
        for (int x = 0; x < width; x += 5)
        {
            const SxRgbaPixel p = labImage->getPixel(x, y);
            ++cumulative[0][p.red];
            ++cumulative[1][p.green];
            ++cumulative[2][p.blue];
            ++samples;
        }
    // Turns the counts into running totals, so that each value maps to the number of samples at or
    // below it. A value missing from the sample still gets a valid bin from the values below it.
    for (auto& channel : cumulative)
        for (int v = 1; v < 256; ++v)
            channel[v] += channel[v - 1];
    // The added 1 keeps the highest bin in range. With 12288 samples and 5 bins the width is 2458,
    // and the largest total gives 12288 / 2458 = 4, the last bin, not 5.
    const int binWidth = static_cast<int>(std::ceil((samples + 1) / static_cast<double>(numberOfBins)));
    binIndex.assign(seedsCellCount(width, height), 0);
    const SxRgbaPixel* pixels = labImage->getData();
    for (std::size_t i = 0; i < binIndex.size(); ++i)
    {
        const SxRgbaPixel& p = pixels[i];
        // Combines the three channel bins as digits of one number in base numberOfBins. With 5
        // bins the largest is (4 * 5 + 4) * 5 + 4 = 124, the last cell of a histogram of 125.
        binIndex[i] = ((cumulative[0][p.red] / binWidth) * numberOfBins + cumulative[1][p.green] / binWidth) *
                          numberOfBins +
                      cumulative[2][p.blue] / binWidth;
    }

    histograms.assign(static_cast<std::size_t>(numberOfLevels), {});
    blockPixelCounts.assign(static_cast<std::size_t>(numberOfLevels), {});
    for (int level = 0; level < numberOfLevels; ++level)
    {
        const std::size_t blocks = seedsCellCount(levelBlocksX(level), levelBlocksY(level));
        histograms[static_cast<std::size_t>(level)].assign(blocks * static_cast<std::size_t>(histogramSize), 0);
        blockPixelCounts[static_cast<std::size_t>(level)].assign(blocks, 0);
    }
    const int x0Blocks = levelBlocksX(0);
    const int y0Blocks = levelBlocksY(0);
    for (int y = 0; y < height; ++y)
    {
        // Pixels beyond the last whole block are counted in that block. With 4-pixel blocks and a
        // width of 103 there are 25 columns, and x = 101 goes from column 25 back to 24.
        const int r = std::min(y / minimumBlockHeight, y0Blocks - 1);
        for (int x = 0; x < width; ++x)
        {
            const int c = std::min(x / minimumBlockWidth, x0Blocks - 1);
            ++blockCount(0, r, c);
            ++histogram(0, r, c)[bin(y, x)];
        }
    }
    for (int level = 1; level < numberOfLevels; ++level)
    {
        const int bx = levelBlocksX(level), by = levelBlocksY(level);
        const int belowX = levelBlocksX(level - 1), belowY = levelBlocksY(level - 1);
        for (int m = 0; m < by; ++m)
            for (int g = 0; g < bx; ++g)
            {
                // The last parent also takes the third child when the lower grid has an odd number
                // of rows or columns. This is the same split as in descendLevel, and it keeps the
                // pixel total equal on every level.
                const int rowEnd = m == by - 1 ? std::min(2 * m + 3, belowY) : 2 * m + 2;
                const int columnEnd = g == bx - 1 ? std::min(2 * g + 3, belowX) : 2 * g + 2;
                int* target = histogram(level, m, g);
                int& count = blockCount(level, m, g);
                for (int r = 2 * m; r < rowEnd; ++r)
                    for (int c = 2 * g; c < columnEnd; ++c)
                    {
                        const int* source = histogram(level - 1, r, c);
                        for (int i = 0; i < histogramSize; ++i)
                            target[i] += source[i];
                        count += blockCount(level - 1, r, c);
                    }
            }
    }
    histogramsAllocated = true;
}

// Refines from the current level down to pixels. Even with zero iterations the descent has to run,
// because the pixel stage and readers of the labels expect one label per pixel. On a later call
// the level is already 0 and nothing happens.
void SEEDSRevised::runBlockStage(int iterations)
{
    while (currentLevel > 0)
    {
        // A flag belongs to a grid position, which means a different block after each descent, so
        // old flags say nothing about the new grid.
        resetUpdateFlags();
        for (int i = 0; i < iterations; ++i)
            for (int r = 0; r < blocksY; ++r)
                for (int c = 0; c < blocksX; ++c)
                    updateBlock(r, c);
        descendLevel();
    }
}

// Expects the labels to be at pixel level, where blocksX and blocksY equal the image size. Moves
// take effect at once, so pixels later in the scan see the earlier ones.
void SEEDSRevised::runPixelPasses(int passes)
{
    resetUpdateFlags();
    for (int i = 0; i < passes; ++i)
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                updatePixel(r, c);
}

void SEEDSRevised::iterate(int iterations)
{
    if (!histogramsAllocated)
        return;
    runBlockStage(iterations);
    runPixelPasses(2 * iterations);
}

void SEEDSRevised::resetUpdateFlags()
{
    // Sets just the corner of the array that the current grid occupies, stepping by the image
    // width from row to row.
    for (int r = 0; r < blocksY; ++r)
        std::fill_n(updateFlags.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * static_cast<std::size_t>(width)),
                    blocksX, std::uint8_t{1});
}

void SEEDSRevised::updateBlock(int r, int c)
{
    updateCell(r, c, false);
}

void SEEDSRevised::updatePixel(int r, int c)
{
    updateCell(r, c, true);
}

// Moves one block or pixel to the neighbouring superpixel that suits it best, if any does. The
// cell must be flagged, touch another superpixel, leave its own one large enough and not cut it in
// two. Scoring is left to the block intersections or to the pixel methods, which the mean-colour
// class defines anew.
void SEEDSRevised::updateCell(int r, int c, bool pixelStage)
{
    std::uint8_t& flag = updateFlags[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
    if (flag != 1)
        return;
    // The flag is cleared before the tests, so a cell that stays put is skipped in later passes
    // until a move next to it sets the flag again.
    flag = 0;
    const int rows = pixelStage ? height : blocksY;
    const int columns = pixelStage ? width : blocksX;
    // At the grid's edge the clamped neighbour is the cell itself. It carries the cell's own label
    // and so drops out as a candidate.
    const int down = std::min(r + 1, rows - 1), up = std::max(r - 1, 0);
    const int right = std::min(c + 1, columns - 1), left = std::max(c - 1, 0);
    const int own = label(r, c);
    const int candidates[4][2] = {{down, c}, {up, c}, {r, right}, {r, left}};
    if (std::all_of(std::begin(candidates), std::end(candidates),
                    [&](const int* cell) { return label(cell[0], cell[1]) == own; }))
        return;
    const int sr = own / superpixelsX, sc = own % superpixelsX;
    // In the block stage the size is measured in blocks like this one, rounded down. A superpixel
    // of 1500 pixels holds 5 blocks of 256 and may give one away, while one of 300 pixels counts
    // as 1 and keeps it.
    const int size = pixelStage ? topCount(sr, sc) : topCount(sr, sc) / blockCount(currentLevel - 1, r, c);
    if (size <= minimumSuperpixelSize)
        return;
    const float ownValue = pixelStage ? evaluatePixelOwn(r, c, sr, sc) : intersectBlockWithRest(r, c, sr, sc);
    float best = 0.0f;
    int target = -1;
    for (int k = 0; k < 4; ++k)
    {
        const int other = label(candidates[k][0], candidates[k][1]);
        if (other == own)
            continue;
        const bool splits = k == 0   ? splitsOnMoveDown(r, c, down, up, right, left)
                            : k == 1 ? splitsOnMoveUp(r, c, down, up, right, left)
                            : k == 2 ? splitsOnMoveRight(r, c, down, up, right, left)
                                     : splitsOnMoveLeft(r, c, down, up, right, left);
        if (splits)
            continue;
        const int osr = other / superpixelsX, osc = other % superpixelsX;
        // For pixels this is already the gain over staying. For blocks it is the plain similarity
        // to the other superpixel, which still has to be compared with ownValue.
        const float v = pixelStage ? pixelMoveGain(r, c, candidates[k][0], candidates[k][1], ownValue,
                                                   evaluatePixelNeighbour(r, c, osr, osc))
                                   : intersectBlockWithSuperpixel(r, c, osr, osc);
        // A block has to beat its present superpixel by more than the threshold, while a pixel
        // needs just a positive gain, since best starts at 0. On a tie the earlier direction wins,
        // in the order down, up, right, left.
        if ((pixelStage || v > ownValue + blockMoveThreshold) && v > best)
        {
            best = v;
            target = k;
        }
    }
    if (best <= 0.0f || target < 0)
        return;
    const int tr = candidates[target][0], tc = candidates[target][1];
    const int other = label(tr, tc);
    if (pixelStage)
        movePixel(r, c, tr, tc, sr, sc, other / superpixelsX, other % superpixelsX, down, up, right, left);
    else
        moveBlock(r, c, tr, tc, sr, sc, other / superpixelsX, other % superpixelsX, down, up, right, left);
}

// Similarity of the block to its own superpixel without the block, as the sum over the bins of the
// smaller share; equal distributions give 1. Leaving the block out keeps it from matching itself.
// With 8 of 16 block pixels and 20 of 64 superpixel pixels in a bin, the bin adds min(0.5, 12 /
// 48) = 0.25. The size test in updateCell ensures that ns - nb is not zero.
float SEEDSRevised::intersectBlockWithRest(int r, int c, int sr, int sc)
{
    const int* b = histogram(currentLevel - 1, r, c);
    const int nb = blockCount(currentLevel - 1, r, c);
    const int* s = topHistogram(sr, sc);
    const int ns = topCount(sr, sc);
    float sum = 0.0f;
    for (int i = 0; i < histogramSize; ++i)
        if (b[i] > 0 && b[i] < s[i])
            sum += std::min(static_cast<float>(b[i]) / static_cast<float>(nb),
                            static_cast<float>(s[i] - b[i]) / static_cast<float>(ns - nb));
    return sum;
}

// The same measure against a superpixel the block does not belong to, so nothing is subtracted and
// the two results can be compared.
float SEEDSRevised::intersectBlockWithSuperpixel(int r, int c, int sr, int sc)
{
    const int* b = histogram(currentLevel - 1, r, c);
    const int nb = blockCount(currentLevel - 1, r, c);
    const int* s = topHistogram(sr, sc);
    const int ns = topCount(sr, sc);
    float sum = 0.0f;
    for (int i = 0; i < histogramSize; ++i)
        if (b[i] > 0 && s[i] > 0)
            sum += std::min(static_cast<float>(s[i]) / static_cast<float>(ns),
                            static_cast<float>(b[i]) / static_cast<float>(nb));
    return sum;
}

// Wakes the cells whose situation a move has changed: the moved cell and those neighbours that now
// lie across a boundary from it. It must run after the label is written, because it compares
// against the new one. Neighbours with the same label keep the flag they had.
void SEEDSRevised::flagNeighbours(int r, int c, int down, int up, int right, int left)
{
    const int value = label(r, c);
    updateFlags[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = 1;
    const int cells[4][2] = {{down, c}, {up, c}, {r, right}, {r, left}};
    for (const auto& cell : cells)
    {
        std::uint8_t& flag =
            updateFlags[static_cast<std::size_t>(cell[0]) * static_cast<std::size_t>(width) + static_cast<std::size_t>(cell[1])];
        flag = static_cast<std::uint8_t>(flag | (label(cell[0], cell[1]) != value ? 1 : 0));
    }
}

// Relabels the block and transfers its pixel count and histogram from the old superpixel to the
// new one. The block's own histogram stays as it is, since its pixels do not change, and it can be
// transferred again later.
void SEEDSRevised::moveBlock(int r, int c, int tr, int tc, int osr, int osc, int nsr, int nsc, int down, int up,
                             int right, int left)
{
    label(r, c) = label(tr, tc);
    const int count = blockCount(currentLevel - 1, r, c);
    topCount(osr, osc) -= count;
    topCount(nsr, nsc) += count;
    const int* block = histogram(currentLevel - 1, r, c);
    int* from = topHistogram(osr, osc);
    int* to = topHistogram(nsr, nsc);
    for (int i = 0; i < histogramSize; ++i)
    {
        from[i] -= block[i];
        to[i] += block[i];
    }
    flagNeighbours(r, c, down, up, right, left);
}

// Share of the superpixel's pixels that fall in this pixel's colour bin, with the pixel itself
// included. With 30 of 200 pixels in the bin the result is 0.15; higher means a better fit.
float SEEDSRevised::evaluatePixelOwn(int r, int c, int sr, int sc)
{
    return static_cast<float>(topHistogram(sr, sc)[bin(r, c)]) / static_cast<float>(topCount(sr, sc));
}

float SEEDSRevised::evaluatePixelNeighbour(int r, int c, int sr, int sc)
{
    return static_cast<float>(topHistogram(sr, sc)[bin(r, c)]) / static_cast<float>(topCount(sr, sc));
}

namespace
{
// Cells of the window around two cells labelled as each of them.
void countWindowLabels(const SEEDSRevised& seeds, int r, int c, int nr, int nc, int n, int rows, int columns,
                       int& ownCount, int& neighbourCount)
{
    const std::vector<int>& labels = seeds.getLabels();
    const int width = seeds.getWidth();
    const int own = labels[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
    const int other = labels[static_cast<std::size_t>(nr) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nc)];
    ownCount = neighbourCount = 0;
    const int y1 = std::min(std::max(r, nr) + n + 1, rows);
    const int x1 = std::min(std::max(c, nc) + n + 1, columns);
    for (int y = std::max(std::min(r, nr) - n, 0); y < y1; ++y)
        for (int x = std::max(std::min(c, nc) - n, 0); x < x1; ++x)
        {
            const int value = labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            ownCount += value == own ? 1 : 0;
            neighbourCount += value == other ? 1 : 0;
        }
}
} // namespace

// Gain of changing sides, positive when the neighbour fits better. The window counts weight each
// score by how much of the surroundings that superpixel holds, which smooths the boundary. Shares
// of 0.15 and 0.24 with counts 7 and 5 give 1.2 - 1.05 = 0.15. A window size below 1 compares the
// bare shares.
float SEEDSRevised::pixelMoveGain(int r, int c, int nr, int nc, float own, float neighbour)
{
    if (neighbourhoodSize < 1)
        return neighbour - own;
    int ownCount = 0, neighbourCount = 0;
    countWindowLabels(*this, r, c, nr, nc, neighbourhoodSize, blocksY, blocksX, ownCount, neighbourCount);
    return neighbour * static_cast<float>(neighbourCount) - own * static_cast<float>(ownCount);
}

// Transfers a single pixel between the counts and histograms. The pixel's bin is fixed, so the
// same cell is lowered on one side and raised on the other.
void SEEDSRevised::movePixel(int r, int c, int tr, int tc, int osr, int osc, int nsr, int nsc, int down, int up,
                             int right, int left)
{
    label(r, c) = label(tr, tc);
    --topCount(osr, osc);
    ++topCount(nsr, nsc);
    --topHistogram(osr, osc)[bin(r, c)];
    ++topHistogram(nsr, nsc)[bin(r, c)];
    flagNeighbours(r, c, down, up, right, left);
}

// Tells whether giving the cell to the superpixel below would cut its own superpixel within the
// surrounding 3x3 cells. Left and right then need the upper cell to stay joined, and the upper
// cell needs the corner between it and a side cell. Parts that meet again further away still count
// as split, so a move may be refused needlessly. The cell below is not read, as the caller has
// found another label there.
bool SEEDSRevised::splitsOnMoveDown(int r, int c, int down, int up, int right, int left) const
{
    (void)down;
    const int C = label(r, c);
    // At the image's edge -1 stands for the missing cell. Labels in a segmentation start at 0, so
    // it never equals C.
    const int U = r == 0 ? -1 : label(up, c);
    const int L = c == 0 ? -1 : label(r, left);
    const int R = c == width - 1 ? -1 : label(r, right);
    const int UL = r == 0 || c == 0 ? -1 : label(up, left);
    const int UR = r == 0 || c == width - 1 ? -1 : label(up, right);
    return (U != C && L == C && R == C) || (UL != C && U == C && L == C) || (UR != C && U == C && R == C);
}

// The mirror image of the downward test: the cells to the left, to the right and below must stay
// joined through the two lower corners.
bool SEEDSRevised::splitsOnMoveUp(int r, int c, int down, int up, int right, int left) const
{
    (void)up;
    const int C = label(r, c);
    const int D = r == height - 1 ? -1 : label(down, c);
    const int L = c == 0 ? -1 : label(r, left);
    const int R = c == width - 1 ? -1 : label(r, right);
    const int DL = r == height - 1 || c == 0 ? -1 : label(down, left);
    const int DR = r == height - 1 || c == width - 1 ? -1 : label(down, right);
    return (D != C && L == C && R == C) || (DL != C && L == C && D == C) || (DR != C && D == C && R == C);
}

// The same test turned sideways: the cells above, below and to the left must stay joined through
// the left corners.
bool SEEDSRevised::splitsOnMoveRight(int r, int c, int down, int up, int right, int left) const
{
    (void)right;
    const int C = label(r, c);
    const int U = r == 0 ? -1 : label(up, c);
    const int D = r == height - 1 ? -1 : label(down, c);
    const int L = c == 0 ? -1 : label(r, left);
    const int UL = r == 0 || c == 0 ? -1 : label(up, left);
    const int DL = r == height - 1 || c == 0 ? -1 : label(down, left);
    return (L != C && U == C && D == C) || (UL != C && U == C && L == C) || (DL != C && L == C && D == C);
}

// The counterpart for the left neighbour, with the right-hand cells and corners as the remaining
// links.
bool SEEDSRevised::splitsOnMoveLeft(int r, int c, int down, int up, int right, int left) const
{
    (void)left;
    const int C = label(r, c);
    const int U = r == 0 ? -1 : label(up, c);
    const int D = r == height - 1 ? -1 : label(down, c);
    const int R = c == width - 1 ? -1 : label(r, right);
    const int UR = r == 0 || c == width - 1 ? -1 : label(up, right);
    const int DR = r == height - 1 || c == width - 1 ? -1 : label(down, right);
    return (R != C && U == C && D == C) || (UR != C && U == C && R == C) || (DR != C && R == C && D == C);
}

// The mean-colour variant.

SEEDSRevisedMeanPixels::SEEDSRevisedMeanPixels(const SxImageRgbaBytes& image, int blockWidth, int blockHeight,
                                               int bins, int levels, int neighbourhood, float threshold,
                                               float weight)
    : SEEDSRevised(image, levels, blockWidth, blockHeight, bins, neighbourhood, threshold), spatialWeight(weight)
{
}

SEEDSRevisedMeanPixels::SEEDSRevisedMeanPixels(SeedsLabImage lab, int blockWidth, int blockHeight, int bins,
                                               int levels, int neighbourhood, float threshold, float weight)
    : SEEDSRevised(lab, levels, blockWidth, blockHeight, bins, neighbourhood, threshold), spatialWeight(weight)
{
}

SEEDSRevisedMeanPixels::SEEDSRevisedMeanPixels(const SxImageRgbaBytes& image, int superpixels, int bins,
                                               int neighbourhood, float threshold, float weight)
    : SEEDSRevised(image, superpixels, bins, neighbourhood, threshold), spatialWeight(weight)
{
}

SEEDSRevisedMeanPixels::SEEDSRevisedMeanPixels(SeedsLabImage lab, int superpixels, int bins, int neighbourhood,
                                               float threshold, float weight)
    : SEEDSRevised(lab, superpixels, bins, neighbourhood, threshold), spatialWeight(weight)
{
}

// The means can be set up only after the block stage, when labels holds one entry per pixel. From
// then on movePixel keeps the sums current.
void SEEDSRevisedMeanPixels::iterate(int iterations)
{
    if (!histogramsAllocated)
        return;
    runBlockStage(iterations);
    initializeMeans();
    runPixelPasses(2 * iterations);
}

// Stores five features per pixel, three colour channels and the position, and adds them up per
// superpixel. Sums are kept instead of means, so a move costs one subtraction and one addition per
// feature; distance divides by the pixel count when it needs the mean.
void SEEDSRevisedMeanPixels::initializeMeans()
{
    featureCount = numberOfChannels + 2;
    const auto features = static_cast<std::size_t>(featureCount);
    pixelFeatures.assign(seedsCellCount(width, height) * features, 0.0f);
    superpixelSums.assign(seedsCellCount(superpixelsX, superpixelsY) * features, 0.0f);
    const SxRgbaPixel* pixels = labImage->getData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            float* f = &pixelFeatures[i * features];
            f[0] = pixels[i].blue;
            f[1] = pixels[i].green;
            f[2] = pixels[i].red;
            f[3] = static_cast<float>(x);
            f[4] = static_cast<float>(y);
            float* sum = &superpixelSums[static_cast<std::size_t>(labels[i]) * features];
            for (std::size_t k = 0; k < features; ++k)
                sum[k] += f[k];
        }
    meansAllocated = true;
    // 65025 is 255 squared, so three channels at their greatest difference give a colour distance
    // of 1. The squared image diagonal below does the same for the position.
    colourNormaliser = static_cast<float>(numberOfChannels * 65025.0);
    spatialNormaliser = static_cast<float>(width * width + height * height);
}

// Squared distance from the pixel to the superpixel's mean, where lower is better. A weight of 0
// or less uses colour alone, a weight of 1 position alone. With weight 0.25, a spatial term of
// 0.04 and a colour term of 0.02 give 0.01 + 0.015 = 0.025.
float SEEDSRevisedMeanPixels::distance(int r, int c, int sr, int sc)
{
    const auto features = static_cast<std::size_t>(featureCount);
    const float count = static_cast<float>(topCount(sr, sc));
    const float* sum = &superpixelSums[(static_cast<std::size_t>(sr) * static_cast<std::size_t>(superpixelsX) +
                                        static_cast<std::size_t>(sc)) * features];
    const float* f = &pixelFeatures[(static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(c)) * features];
    const auto square = [](float v) { return v * v; };
    const float colour =
        ((square(sum[1] / count - f[1]) + square(sum[0] / count - f[0])) + square(sum[2] / count - f[2])) /
        colourNormaliser;
    if (spatialWeight <= 0.0f)
        return colour;
    const float spatial = square(sum[4] / count - f[4]) + square(sum[3] / count - f[3]);
    return spatial / spatialNormaliser * spatialWeight + (1.0f - spatialWeight) * colour;
}

float SEEDSRevisedMeanPixels::evaluatePixelOwn(int r, int c, int sr, int sc)
{
    return distance(r, c, sr, sc);
}

float SEEDSRevisedMeanPixels::evaluatePixelNeighbour(int r, int c, int sr, int sc)
{
    return distance(r, c, sr, sc);
}

float SEEDSRevisedMeanPixels::pixelMoveGain(int r, int c, int nr, int nc, float own, float neighbour)
{
    if (neighbourhoodSize < 1)
        return own - neighbour;
    int ownCount = 0, neighbourCount = 0;
    countWindowLabels(*this, r, c, nr, nc, neighbourhoodSize, blocksY, blocksX, ownCount, neighbourCount);
    return own / static_cast<float>(ownCount) - neighbour / static_cast<float>(neighbourCount);
}

// The base version changes the labels and pixel counts, and the feature sums must follow in the
// same move, because distance divides one by the other.
void SEEDSRevisedMeanPixels::movePixel(int r, int c, int tr, int tc, int osr, int osc, int nsr, int nsc, int down,
                                       int up, int right, int left)
{
    SEEDSRevised::movePixel(r, c, tr, tc, osr, osc, nsr, nsc, down, up, right, left);
    const auto features = static_cast<std::size_t>(featureCount);
    const float* f = &pixelFeatures[(static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(c)) * features];
    float* from = &superpixelSums[(static_cast<std::size_t>(osr) * static_cast<std::size_t>(superpixelsX) +
                                   static_cast<std::size_t>(osc)) * features];
    float* to = &superpixelSums[(static_cast<std::size_t>(nsr) * static_cast<std::size_t>(superpixelsX) +
                                 static_cast<std::size_t>(nsc)) * features];
    for (std::size_t k = 0; k < features; ++k)
    {
        from[k] -= f[k];
        to[k] += f[k];
    }
}

// Drivers and label tools.

namespace
{
// Yields 0 for an empty map or one with negative labels only, so tables sized from it have at
// least one entry.
int seedsLargestLabel(const int* labels, std::size_t count)
{
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max(largest, labels[i]);
    return largest;
}
} // namespace

namespace
{
// The segmentation of a driver: on the GPU's Lab copy, or on lab when given.
std::unique_ptr<SEEDSRevisedMeanPixels> seedsForDriver(const SxImageRgbaBytes& image, const SxImageRgbaBytes* lab,
                                                       int superpixels, int iterations, int numberOfBins,
                                                       int neighbourhoodSize, float blockMoveThreshold,
                                                       float spatialWeight)
{
    // The labels take the size of the image that is segmented. A given lab therefore has to match
    // image in size, since the painters read one label per pixel of image.
    auto seeds = lab != nullptr ? std::make_unique<SEEDSRevisedMeanPixels>(SeedsLabImage{*lab}, superpixels, numberOfBins,
                                                                           neighbourhoodSize, blockMoveThreshold,
                                                                           spatialWeight)
                                : std::make_unique<SEEDSRevisedMeanPixels>(image, superpixels, numberOfBins,
                                                                           neighbourhoodSize, blockMoveThreshold,
                                                                           spatialWeight);
    // A null result tells the drivers to leave the image as it was.
    if (!seeds->isSegmentable())
        return nullptr;
    seeds->initialize();
    seeds->iterate(iterations);
    return seeds;
}
} // namespace

void segmentSeedsRandomColors(SxImageRgbaBytes& image, int superpixels, int iterations, int numberOfBins,
                              int neighbourhoodSize, float blockMoveThreshold, float spatialWeight,
                              const SxImageRgbaBytes* lab)
{
    const auto seeds = seedsForDriver(image, lab, superpixels, iterations, numberOfBins, neighbourhoodSize,
                                      blockMoveThreshold, spatialWeight);
    if (seeds == nullptr)
        return;
    std::vector<int>& labels = seeds->getLabels();
    // Numbering the regions without gaps keeps the colour table small. It overwrites the labels
    // inside seeds, which is acceptable here because no further iterate follows.
    relabelSuperpixels(labels.data(), image.getHeight(), image.getWidth());
    paintRandomColors(labels.data(), image);
}

void segmentSeedsMeanColors(SxImageRgbaBytes& image, int superpixels, int iterations, int numberOfBins,
                            int neighbourhoodSize, float blockMoveThreshold, float spatialWeight,
                            const SxImageRgbaBytes* lab)
{
    const auto seeds = seedsForDriver(image, lab, superpixels, iterations, numberOfBins, neighbourhoodSize,
                                      blockMoveThreshold, spatialWeight);
    // The means are taken from the image's own colours; the Lab values served only for the
    // segmentation.
    if (seeds != nullptr)
        paintMeanColors(seeds->getLabels().data(), image);
}

// Counts the different labels that occur, ignoring negative ones. The marker table is sized by the
// largest label, so widely scattered numbers cost memory.
int countSuperpixels(const int* labels, int rows, int columns)
{
    const std::size_t count = seedsCellCount(columns, rows);
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(seedsLargestLabel(labels, count)) + 1, 0);
    int distinct = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (labels[i] >= 0 && seen[static_cast<std::size_t>(labels[i])] == 0)
        {
            seen[static_cast<std::size_t>(labels[i])] = 1;
            ++distinct;
        }
    return distinct;
}

// Renumbers the labels in place from 0 in the order in which the row scan first meets them;
// negative labels stay. For example 7 7 3 -1 7 9 becomes 0 0 1 -1 0 2.
void relabelSuperpixels(int* labels, int rows, int columns)
{
    const std::size_t count = seedsCellCount(columns, rows);
    std::vector<int> numbers(static_cast<std::size_t>(seedsLargestLabel(labels, count)) + 1, -1);
    int next = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (labels[i] < 0)
            continue;
        int& number = numbers[static_cast<std::size_t>(labels[i])];
        if (number < 0)
            number = next++;
        labels[i] = number;
    }
}

// Returns a copy of the image with region borders painted in. A pixel is marked when one of its
// four direct neighbours has another label, so both sides of a border are drawn and the line is
// two pixels wide. Neighbours outside the image are not compared.
std::unique_ptr<SxImageRgbaBytes> drawSuperpixelContours(const int* labels, const SxImageRgbaBytes& image,
                                                         const int colour[3])
{
    std::unique_ptr<SxImageRgbaBytes> result(image.clone());
    const int w = image.getWidth();
    const int h = image.getHeight();
    // The colour array is in the order blue, green, red, and each entry is cut to its low byte.
    const SxRgbaPixel border = SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(colour[2] & 0xff),
                                                     static_cast<std::uint8_t>(colour[1] & 0xff),
                                                     static_cast<std::uint8_t>(colour[0] & 0xff));
    const auto at = [&](int x, int y) { return labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int own = at(x, y);
            const bool differs = (y > 0 && at(x, y - 1) != own) || (y < h - 1 && at(x, y + 1) != own) ||
                                 (x > 0 && at(x - 1, y) != own) || (x < w - 1 && at(x + 1, y) != own);
            if (differs)
                result->setPixel(border, x, y);
        }
    return result;
}

void paintRandomColors(const int* labels, SxImageRgbaBytes& image)
{
    const std::size_t count = seedsCellCount(image.getWidth(), image.getHeight());
    const int largest = seedsLargestLabel(labels, count);
    // Three bytes per colour, with a slot for each label shifted up by one. Slot 0 is filled with
    // random values too, but negative labels are painted black without reading it.
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(largest + 2) * 3);
    for (std::uint8_t& value : entries)
        value = static_cast<std::uint8_t>(nextRuntimeRandom() % 256);
    SxRgbaPixel* pixels = image.getData();
    for (std::size_t i = 0; i < count; ++i)
    {
        SxRgbaPixel& p = pixels[i];
        if (labels[i] < 0)
        {
            p.red = p.green = p.blue = 0;
            continue;
        }
        const std::uint8_t* entry = &entries[static_cast<std::size_t>(labels[i] + 1) * 3];
        p.red = entry[2];
        p.green = entry[1];
        p.blue = entry[0];
    }
}

void paintMeanColors(const int* labels, SxImageRgbaBytes& image)
{
    const std::size_t count = seedsCellCount(image.getWidth(), image.getHeight());
    const auto entries = static_cast<std::size_t>(seedsLargestLabel(labels, count)) + 2;
    std::vector<long long> sums(entries * 4, 0);
    SxRgbaPixel* pixels = image.getData();
    // The sums are completed before the second loop writes, because the means replace the very
    // pixels they are computed from. Alpha is left alone in both cases.
    for (std::size_t i = 0; i < count; ++i)
        if (labels[i] >= 0)
        {
            long long* s = &sums[static_cast<std::size_t>(labels[i]) * 4];
            s[0] += pixels[i].red;
            s[1] += pixels[i].green;
            s[2] += pixels[i].blue;
            ++s[3];
        }
    for (std::size_t i = 0; i < count; ++i)
    {
        SxRgbaPixel& p = pixels[i];
        if (labels[i] < 0)
        {
            p.red = p.green = p.blue = 0;
            continue;
        }
        const long long* s = &sums[static_cast<std::size_t>(labels[i]) * 4];
        // The divisor is at least 1, as this pixel itself was counted under the label. The
        // division rounds down, so 10 and 11 average to 10.
        p.red = static_cast<std::uint8_t>(s[0] / s[3]);
        p.green = static_cast<std::uint8_t>(s[1] / s[3]);
        p.blue = static_cast<std::uint8_t>(s[2] / s[3]);
    }
}
