#pragma once

// SEEDS superpixels: the image starts as a regular grid of superpixels made of
// blocks; blocks, then smaller blocks, then single pixels move to a
// neighbouring superpixel when their colour histogram fits it better, as long
// as no superpixel is split or emptied. Colours come from a Lab copy of the
// image quantised into joint bins by per-channel quantiles. Labels are one
// int32 a pixel, row-major.
//
// An image smaller than one superpixel, or levels, bins or block sizes below
// 1, cannot be segmented: every label is 0, nothing moves, and the drivers
// leave the image alone.
#include <cstdint>
#include <memory>
#include <vector>

class SxImageRgbaBytes;

// A Lab image ready for SEEDS (the 8-bit Lab form of toLabBytes); the caller
// keeps it alive while the segmentation lives.
struct SeedsLabImage
{
    const SxImageRgbaBytes& lab;
};

class SEEDSRevised
{
public:
    // The image is converted to Lab on the GPU (on the CPU when the GPU
    // cannot run); the image is not read again.
    SEEDSRevised(const SxImageRgbaBytes& image, int numberOfLevels, int minimumBlockWidth, int minimumBlockHeight,
                 int numberOfBins, int neighbourhoodSize, float blockMoveThreshold);
    SEEDSRevised(SeedsLabImage lab, int numberOfLevels, int minimumBlockWidth, int minimumBlockHeight,
                 int numberOfBins, int neighbourhoodSize, float blockMoveThreshold);
    // Block size and level count chosen for a number of superpixels.
    SEEDSRevised(const SxImageRgbaBytes& image, int superpixels, int numberOfBins, int neighbourhoodSize,
                 float blockMoveThreshold);
    SEEDSRevised(SeedsLabImage lab, int superpixels, int numberOfBins, int neighbourhoodSize,
                 float blockMoveThreshold);
    virtual ~SEEDSRevised();
    SEEDSRevised(const SEEDSRevised&) = delete;
    SEEDSRevised& operator=(const SEEDSRevised&) = delete;

    virtual void initialize();
    virtual void iterate(int iterations);
    virtual void updateBlock(int row, int column);
    virtual void updatePixel(int row, int column);
    virtual void resetUpdateFlags();
    virtual float intersectBlockWithRest(int row, int column, int superpixelRow, int superpixelColumn);
    virtual float intersectBlockWithSuperpixel(int row, int column, int superpixelRow, int superpixelColumn);
    virtual void moveBlock(int row, int column, int targetRow, int targetColumn, int oldRow, int oldColumn,
                           int newRow, int newColumn, int down, int up, int right, int left);
    virtual float evaluatePixelOwn(int row, int column, int superpixelRow, int superpixelColumn);
    virtual float evaluatePixelNeighbour(int row, int column, int superpixelRow, int superpixelColumn);
    virtual float pixelMoveGain(int row, int column, int neighbourRow, int neighbourColumn, float own,
                                float neighbour);
    virtual void movePixel(int row, int column, int targetRow, int targetColumn, int oldRow, int oldColumn,
                           int newRow, int newColumn, int down, int up, int right, int left);

    // Row-major labels of the current grid (upper-left cells) or, after
    // iterate, of every pixel.
    const std::vector<int>& getLabels() const { return labels; }
    std::vector<int>& getLabels() { return labels; }
    int getCurrentLevel() const { return currentLevel; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getNumberOfLevels() const { return numberOfLevels; }
    int getMinimumBlockWidth() const { return minimumBlockWidth; }
    int getMinimumBlockHeight() const { return minimumBlockHeight; }
    // False when the image cannot be segmented with these settings.
    bool isSegmentable() const;

    void setNumberOfLevels(int levels) { numberOfLevels = levels; }
    void setMinimumBlockSize(int blockWidth, int blockHeight);
    void setBlockMoveThreshold(float threshold) { blockMoveThreshold = threshold; }
    void setNumberOfBins(int bins) { numberOfBins = bins; }
    void setNeighbourhoodSize(int size) { neighbourhoodSize = size; }

    // Levels counted from 1 (the minimum block).
    int getBlockWidth(int level) const;
    int getBlockHeight(int level) const;
    int getBlocksX(int level) const;
    int getBlocksY(int level) const;
    int getNumberOfSuperpixels() const;

    bool splitsOnMoveDown(int row, int column, int down, int up, int right, int left) const;
    bool splitsOnMoveUp(int row, int column, int down, int up, int right, int left) const;
    bool splitsOnMoveRight(int row, int column, int down, int up, int right, int left) const;
    bool splitsOnMoveLeft(int row, int column, int down, int up, int right, int left) const;

    void descendLevel();
    void initializeLabels();
    void buildHistograms();

protected:
    int label(int row, int column) const { return labels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)]; }
    int& label(int row, int column) { return labels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)]; }
    int bin(int row, int column) const { return binIndex[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)]; }
    // Level index 0 .. numberOfLevels - 1 (the top level holds the superpixels).
    int* histogram(int level, int row, int column);
    int& blockCount(int level, int row, int column);
    int* topHistogram(int superpixelRow, int superpixelColumn) { return histogram(numberOfLevels - 1, superpixelRow, superpixelColumn); }
    int& topCount(int superpixelRow, int superpixelColumn) { return blockCount(numberOfLevels - 1, superpixelRow, superpixelColumn); }
    int levelBlocksX(int level) const { return width / (minimumBlockWidth << level); }
    int levelBlocksY(int level) const { return height / (minimumBlockHeight << level); }
    void flagNeighbours(int row, int column, int down, int up, int right, int left);
    // One cell of the block stage (block histograms) or the pixel stage.
    void updateCell(int row, int column, bool pixelStage);
    // n block passes a level, down to the pixels.
    void runBlockStage(int iterations);
    void runPixelPasses(int passes);

    const SxImageRgbaBytes* labImage = nullptr;
    bool ownsLabImage = false;
    int width = 0;
    int height = 0;
    int numberOfLevels = 0;
    int minimumBlockWidth = 0;
    int minimumBlockHeight = 0;
    int minimumSuperpixelSize = 1;
    int neighbourhoodSize = 0;
    float blockMoveThreshold = 0.0f;
    int numberOfBins = 0;
    std::vector<int> labels;
    int currentLevel = 0;
    int currentBlockWidth = 0;
    int currentBlockHeight = 0;
    int blocksX = 0;
    int blocksY = 0;
    int superpixelsX = 0;
    int superpixelsY = 0;
    bool labelsAllocated = false;
    std::vector<std::vector<int>> histograms;
    std::vector<std::vector<int>> blockPixelCounts;
    int numberOfChannels = 0;
    int histogramSize = 0;
    std::vector<int> binIndex;
    bool histogramsAllocated = false;
    std::vector<std::uint8_t> updateFlags;

private:
    void setUp(const SxImageRgbaBytes& image, bool imageIsLab, int bins, int levels, int blockWidth,
               int blockHeight, int neighbourhood, float threshold);
    void chooseForCount(int superpixels);
    // Converts the caller's image into an owned Lab copy when it is to be
    // segmented.
    void makeLabCopy();

    bool convertLab = false;
};

// The block stage of SEEDSRevised; pixels move by distance to each
// superpixel's mean colour and mean position.
class SEEDSRevisedMeanPixels : public SEEDSRevised
{
public:
    SEEDSRevisedMeanPixels(const SxImageRgbaBytes& image, int minimumBlockWidth, int minimumBlockHeight,
                           int numberOfBins, int numberOfLevels, int neighbourhoodSize, float blockMoveThreshold,
                           float spatialWeight);
    SEEDSRevisedMeanPixels(SeedsLabImage lab, int minimumBlockWidth, int minimumBlockHeight, int numberOfBins,
                           int numberOfLevels, int neighbourhoodSize, float blockMoveThreshold, float spatialWeight);
    SEEDSRevisedMeanPixels(const SxImageRgbaBytes& image, int superpixels, int numberOfBins, int neighbourhoodSize,
                           float blockMoveThreshold, float spatialWeight);
    SEEDSRevisedMeanPixels(SeedsLabImage lab, int superpixels, int numberOfBins, int neighbourhoodSize,
                           float blockMoveThreshold, float spatialWeight);

    void iterate(int iterations) override;
    float evaluatePixelOwn(int row, int column, int superpixelRow, int superpixelColumn) override;
    float evaluatePixelNeighbour(int row, int column, int superpixelRow, int superpixelColumn) override;
    float pixelMoveGain(int row, int column, int neighbourRow, int neighbourColumn, float own,
                        float neighbour) override;
    void movePixel(int row, int column, int targetRow, int targetColumn, int oldRow, int oldColumn, int newRow,
                   int newColumn, int down, int up, int right, int left) override;
    virtual void initializeMeans();

    void setSpatialWeight(float weight) { spatialWeight = weight; }

private:
    float distance(int row, int column, int superpixelRow, int superpixelColumn);

    int featureCount = 5;
    std::vector<float> pixelFeatures;
    std::vector<float> superpixelSums;
    bool meansAllocated = false;
    float colourNormaliser = 3 * 65025.0f;
    float spatialWeight = 0.0f;
    float spatialNormaliser = 1.0f;
};

// Run SEEDS (mean-colour pixel stage) and repaint: each superpixel a colour
// from the segmentation generator, or its mean colour. Alpha is kept. lab, a
// ready Lab image of the picture (toLabBytes form), stands in for the GPU's
// conversion where the GPU is not to be used.
void segmentSeedsRandomColors(SxImageRgbaBytes& image, int superpixels, int iterations, int numberOfBins,
                              int neighbourhoodSize, float blockMoveThreshold, float spatialWeight,
                              const SxImageRgbaBytes* lab = nullptr);
void segmentSeedsMeanColors(SxImageRgbaBytes& image, int superpixels, int iterations, int numberOfBins,
                            int neighbourhoodSize, float blockMoveThreshold, float spatialWeight,
                            const SxImageRgbaBytes* lab = nullptr);

// Label-grid tools (rows x columns, row-major). Negative labels are skipped
// by the counting tools and painted black by the painting ones.
int countSuperpixels(const int* labels, int rows, int columns);
// Renumbers 0, 1, 2, ... in order of first appearance.
void relabelSuperpixels(int* labels, int rows, int columns);
// A copy of the image with both sides of every border (four-way) drawn in
// colour (red = colour[2], green = colour[1], blue = colour[0]), opaque.
std::unique_ptr<SxImageRgbaBytes> drawSuperpixelContours(const int* labels, const SxImageRgbaBytes& image,
                                                         const int colour[3]);
void paintRandomColors(const int* labels, SxImageRgbaBytes& image);
void paintMeanColors(const int* labels, SxImageRgbaBytes& image);
