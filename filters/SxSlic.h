#pragma once

// SLIC superpixels in the adaptive-compactness form: the image in CIELAB,
// centres on a grid nudged off edges, every pixel of a window around each
// centre assigned to the centre of least combined colour and position
// distance (colour normalised per cluster by the largest colour distance seen
// in it), centres recomputed, and small fragments merged into a neighbour.
// Pixel words: red in bits 16-23, green 8-15, blue 0-7. Labels row-major,
// -1 for unassigned.
#include <cstdint>
#include <vector>

class SxImageRgbaBytes;

struct SlicCentres
{
    std::vector<double> l, a, b, x, y;
    std::size_t size() const { return l.size(); }
};

class SLIC
{
public:
    SLIC() = default;
    virtual ~SLIC() = default;
    SLIC(const SLIC&) = delete;
    SLIC& operator=(const SLIC&) = delete;

    static void rgbToXyz(int red, int green, int blue, double& x, double& y, double& z);
    static void rgbToLab(int red, int green, int blue, double& l, double& a, double& b);
    // width x height words into three arrays of that size.
    void convertToLab(const std::uint32_t* words, std::vector<double>& l, std::vector<double>& a,
                      std::vector<double>& b) const;
    // depth frames (the frame count) of width x height words each into the
    // caller's per-frame arrays (resized here).
    void convertStackToLab(const std::vector<const std::uint32_t*>& frames, std::vector<std::vector<double>>& l,
                           std::vector<std::vector<double>>& a, std::vector<std::vector<double>>& b);
    static void detectLabEdges(const std::vector<double>& l, const std::vector<double>& a,
                               const std::vector<double>& b, int width, int height, std::vector<double>& edges);
    void placeCentresForStep(SlicCentres& centres, int step, bool perturb, const std::vector<double>& edges) const;
    void placeCentresForCount(SlicCentres& centres, int count, bool perturb, const std::vector<double>& edges) const;
    void perturbCentres(SlicCentres& centres, const std::vector<double>& edges) const;
    // Assigns by row bands, each band visiting the clusters in order: the
    // same labels on every thread count.
    void clusterSuperpixels(SlicCentres& centres, int* labels, int step, int iterations) const;
    // K below 1 counts as 1.
    static void enforceConnectivity(const int* labels, int width, int height, int* newLabels, int& labelCount,
                                    int K);
    // Whole segmentations; labels hold width x height. A step or K below 1,
    // or an empty image, leaves the labels alone and counts 0.
    void segmentForStep(const std::uint32_t* words, int width, int height, int* labels, int& labelCount, int step);
    void segmentForCount(const std::uint32_t* words, int width, int height, int* labels, int& labelCount, int K);
    static void drawContours(std::uint32_t* words, const int* labels, int width, int height, std::uint32_t colour);
    static void drawContoursTwoColors(std::uint32_t* words, const int* labels, int width, int height);

    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<double> lValues, aValues, bValues;

private:
    // A centre at the pixel (x, y) with its colour.
    void addCentre(SlicCentres& centres, int x, int y) const;
    void prepare(const std::uint32_t* words, int width, int height, int* labels, std::vector<double>& edges);
};

// The image's pixels as words.
std::vector<std::uint32_t> slicWordsOf(const SxImageRgbaBytes& image);

// Segments image for K superpixels and paints each one a colour from the
// system random source (opaque). K below 1 leaves the image alone.
void slicRandomColors(SLIC& slic, SxImageRgbaBytes& image, int K);
