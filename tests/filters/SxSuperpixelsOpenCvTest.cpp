// The segmentation methods beside OpenCV's on a picture whose true regions
// are known: both must find the regions' boundaries and not straddle them,
// and ours may be at most a little worse than OpenCV's on either measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include <juce_core/juce_core.h>

#include "filters/SxGraphSegmentation.h"
#include "filters/SxSeeds.h"
#include "filters/SxSlic.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int voronoiWidth = 320;
constexpr int voronoiHeight = 240;

// About 40 Voronoi regions of distinct colours, shaded left to right, with
// noise; the true label of every pixel.
struct VoronoiPicture
{
    SxImageRgbaBytes image{voronoiWidth, voronoiHeight};
    std::vector<int> truth;
};

// The generator has a fixed seed, so the picture and its truth come from a repeatable stream of
// numbers, not from a new one on each run. Truth is filled in the same pass as the pixels, before
// shade and noise are added, so neither can blur the known boundaries.
VoronoiPicture makeVoronoiPicture()
{
    VoronoiPicture picture;
    juce::Random random(49);
    struct Seed
    {
        int x, y, r, g, b;
    };
    std::vector<Seed> seeds;
    // 7 and 40 share no factor, so i * 7 % 40 takes each of the 40 hue steps once: i = 1 gives
    // 7/40, i = 6 gives 42 % 40 = 2, hence 2/40. Seeds next to each other in the list thus lie far
    // apart in hue.
    for (int i = 0; i < 40; ++i)
    {
        // Colours on a spread of hues and lightness, so neighbours differ.
        const juce::Colour c = juce::Colour::fromHSV(static_cast<float>(i * 7 % 40) / 40.0f, 0.45f + 0.5f * random.nextFloat(),
                                                     0.35f + 0.6f * random.nextFloat(), 1.0f);
        seeds.push_back({random.nextInt(voronoiWidth), random.nextInt(voronoiHeight), c.getRed(), c.getGreen(), c.getBlue()});
    }
    picture.truth.resize(static_cast<std::size_t>(voronoiWidth * voronoiHeight));
    for (int y = 0; y < voronoiHeight; ++y)
        for (int x = 0; x < voronoiWidth; ++x)
        {
            int best = 0;
            long bestDistance = LONG_MAX;
            for (int i = 0; i < 40; ++i)
            {
                const long dx = x - seeds[static_cast<std::size_t>(i)].x, dy = y - seeds[static_cast<std::size_t>(i)].y;
                // Squared distances suffice for finding the nearest seed. The strict comparison
                // gives a tie to the lower index, so a seed landing on an earlier one's position
                // would own no pixels.
                if (dx * dx + dy * dy < bestDistance)
                {
                    bestDistance = dx * dx + dy * dy;
                    best = i;
                }
            }
            picture.truth[static_cast<std::size_t>(y * voronoiWidth + x)] = best;
            const Seed& s = seeds[static_cast<std::size_t>(best)];
            // The shade runs from 0.85 at the left edge to just under 1 at the right. A channel of
            // 100 at x = 160 becomes 92.5, cut to 92, and the noise of -6 to 6 then puts it
            // between 86 and 98.
            const float shade = 0.85f + 0.15f * static_cast<float>(x) / voronoiWidth;
            // The clamp must come before the narrowing to a byte: a dark channel of 0 with noise
            // -6 would otherwise wrap to 250.
            const auto channel = [&](int v)
            { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v * shade) + random.nextInt(13) - 6, 0, 255)); };
            picture.image.setPixel(SxRgbaPixel::fromArgb(255, channel(s.r), channel(s.g), channel(s.b)), x, y);
        }
    return picture;
}

// Looks only right and down, so an edge between two pixels is marked once, on its left or upper
// pixel. Labels are compared for equality alone, which lets the methods number their segments in
// different ways.
bool onBoundary(const std::vector<int>& labels, int x, int y)
{
    const int own = labels[static_cast<std::size_t>(y * voronoiWidth + x)];
    return (x + 1 < voronoiWidth && labels[static_cast<std::size_t>(y * voronoiWidth + x + 1)] != own) ||
           (y + 1 < voronoiHeight && labels[static_cast<std::size_t>((y + 1) * voronoiWidth + x)] != own);
}

// True boundary pixels within 2 px of a segment boundary.
double boundaryRecall(const std::vector<int>& truth, const std::vector<int>& segments)
{
    // Neither this measure nor the undersegmentation error punishes too many segments: one segment
    // per pixel would give recall 1 and error 0. Results are therefore comparable only between
    // methods asked for a similar number of segments.
    int found = 0, total = 0;
    for (int y = 0; y < voronoiHeight; ++y)
        for (int x = 0; x < voronoiWidth; ++x)
        {
            if (!onBoundary(truth, x, y))
                continue;
            ++total;
            bool near = false;
            // The window is a 5 by 5 square, so a segment boundary at offset (2, 2) still counts.
            // Both loops stop at the first hit, which keeps near from being overwritten by a later
            // miss.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < voronoiWidth && ny < voronoiHeight && onBoundary(segments, nx, ny);
                }
            found += near ? 1 : 0;
        }
    // A truth with a single region has no boundary to miss, so it scores 1 instead of dividing by
    // zero.
    return total == 0 ? 1.0 : static_cast<double>(found) / total;
}

// Sum over true regions G and segments S meeting G of min(|S n G|, |S \ G|),
// over the pixel count.
double undersegmentationError(const std::vector<int>& truth, const std::vector<int>& segments)
{
    // Both label vectors must have the same length and pixel order, since index i pairs them.
    std::map<std::pair<int, int>, long> overlap;
    std::map<int, long> segmentSize;
    for (std::size_t i = 0; i < truth.size(); ++i)
    {
        ++overlap[{truth[i], segments[i]}];
        ++segmentSize[segments[i]];
    }
    // A segment of 100 pixels split 90 and 10 between two regions adds min(90, 10) + min(10, 90) =
    // 20, while one lying wholly inside a region adds min(100, 0) = 0.
    long sum = 0;
    for (const auto& [key, inside] : overlap)
        sum += std::min(inside, segmentSize[key.second] - inside);
    return static_cast<double>(sum) / static_cast<double>(truth.size());
}

// Reads through at, row by row, so the result is packed as y * width + x like truth, even if the
// matrix has padded rows. The matrix must hold 32-bit integers.
std::vector<int> labelsOf(const cv::Mat& labels)
{
    std::vector<int> out;
    out.reserve(labels.total());
    for (int y = 0; y < labels.rows; ++y)
        for (int x = 0; x < labels.cols; ++x)
            out.push_back(labels.at<int>(y, x));
    return out;
}

cv::Mat matOf(const SxImageRgbaBytes& image, bool bgr)
{
    cv::Mat mat(image.getHeight(), image.getWidth(), CV_8UC3);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            // Alpha is dropped. OpenCV's graph segmentation and BGR2Lab conversion get blue first;
            // for bytes that already hold Lab, the plain order keeps the channels where toLabBytes
            // put them.
            mat.at<cv::Vec3b>(y, x) = bgr ? cv::Vec3b(p.blue, p.green, p.red) : cv::Vec3b(p.red, p.green, p.blue);
        }
    return mat;
}

std::vector<int> ourGraph(const VoronoiPicture& picture, int)
{
    auto forest = segmentImageToForest(picture.image, 0.5f, 300.0f, 100.0f);
    std::vector<int> labels(picture.truth.size());
    // The forest is asked once per pixel index. Its answers need not run from 0 upwards, because
    // the measures only test labels for equality or use them as map keys.
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = forest->find(static_cast<int>(i));
    return labels;
}

std::vector<int> theirGraph(const VoronoiPicture& picture, int)
{
    // The same 0.5, 300 and 100 as in ourGraph; change them together or the comparison loses its
    // meaning.
    auto graph = cv::ximgproc::segmentation::createGraphSegmentation(0.5, 300.0, 100);
    cv::Mat labels;
    graph->processImage(matOf(picture.image, true), labels);
    return labelsOf(labels);
}

std::vector<int> ourSeeds(const VoronoiPicture& picture, int count)
{
    SxImageRgbaBytes lab(voronoiWidth, voronoiHeight);
    picture.image.toLabBytes(lab);
    // Both SEEDS methods work on bytes from toLabBytes and run 4 iterations, so a difference in
    // score does not come from the colour conversion or from the effort spent.
    SEEDSRevisedMeanPixels seeds(SeedsLabImage{lab}, count, 5, 1, 0.0f, 0.25f);
    seeds.initialize();
    seeds.iterate(4);
    return seeds.getLabels();
}

std::vector<int> theirSeeds(const VoronoiPicture& picture, int count)
{
    SxImageRgbaBytes lab(voronoiWidth, voronoiHeight);
    picture.image.toLabBytes(lab);
    auto seeds = cv::ximgproc::createSuperpixelSEEDS(voronoiWidth, voronoiHeight, 3, count, 4, 2, 5, false);
    seeds->iterate(matOf(lab, false), 4);
    cv::Mat labels;
    seeds->getLabels(labels);
    return labelsOf(labels);
}

std::vector<int> ourSlic(const VoronoiPicture& picture, int count)
{
    SLIC slic;
    const std::vector<std::uint32_t> words = slicWordsOf(picture.image);
    // segmentForCount receives a bare pointer, so the vector must have one element per pixel
    // before the call.
    std::vector<int> labels(words.size());
    int segments = 0;
    slic.segmentForCount(words.data(), voronoiWidth, voronoiHeight, labels.data(), segments, count);
    return labels;
}

std::vector<int> theirSlic(const VoronoiPicture& picture, int count)
{
    cv::Mat lab;
    cv::cvtColor(matOf(picture.image, true), lab, cv::COLOR_BGR2Lab);
    // OpenCV takes the side of a segment, not a count. For 100 segments the side is sqrt(76800 /
    // 100) = 27.7, rounded to 28; for 400 it is 13.9, rounded to 14.
    const int regionSize = static_cast<int>(std::lround(std::sqrt(voronoiWidth * voronoiHeight / static_cast<double>(count))));
    auto slic = cv::ximgproc::createSuperpixelSLIC(lab, cv::ximgproc::SLICO, regionSize);
    slic->iterate(10);
    // Iterating can leave stray fragments of a label; this step absorbs them, so it has to run
    // before the labels are fetched.
    slic->enforceLabelConnectivity();
    cv::Mat labels;
    slic->getLabels(labels);
    return labelsOf(labels);
}
} // namespace

TEST(SuperpixelsBesideOpenCv, FindTheTrueBoundariesWithoutStraddlingThem)
{
    cv::setNumThreads(1);
    const VoronoiPicture picture = makeVoronoiPicture();
    using Method = std::function<std::vector<int>(const VoronoiPicture&, int)>;
    struct Case
    {
        const char* name;
        int count;
        Method ours, theirs;
    };
    // The graph methods ignore the count, so 0 only fills the field. The other methods run with a
    // coarse and a fine request.
    const std::vector<Case> cases{{"graph", 0, ourGraph, theirGraph},   {"seeds", 100, ourSeeds, theirSeeds},
                                  {"seeds", 400, ourSeeds, theirSeeds}, {"slic", 100, ourSlic, theirSlic},
                                  {"slic", 400, ourSlic, theirSlic}};
    for (const Case& c : cases)
    {
        const std::vector<int> ours = c.ours(picture, c.count);
        const std::vector<int> theirs = c.theirs(picture, c.count);
        const double ourRecall = boundaryRecall(picture.truth, ours);
        const double theirRecall = boundaryRecall(picture.truth, theirs);
        const double ourError = undersegmentationError(picture.truth, ours);
        const double theirError = undersegmentationError(picture.truth, theirs);
        const std::string name = std::string(c.name) + " " + std::to_string(c.count);
        std::printf("%-10s recall %.3f (OpenCV %.3f)  undersegmentation %.3f (OpenCV %.3f)\n", name.c_str(), ourRecall,
                    theirRecall, ourError, theirError);
        EXPECT_GE(ourRecall, 0.85) << name;
        EXPECT_LE(ourError, 0.15) << name;
        // Holding OpenCV to the same fixed bounds tests the picture and the measures themselves:
        // if its scores fail too, the cause need not lie in our methods.
        EXPECT_GE(theirRecall, 0.85) << name << " (OpenCV)";
        EXPECT_LE(theirError, 0.15) << name << " (OpenCV)";
        // The relative bound can be the stricter one: with OpenCV at 0.95, ours must reach 0.90
        // and not just 0.85.
        EXPECT_GE(ourRecall, theirRecall - 0.05) << name;
        EXPECT_LE(ourError, theirError + 0.05) << name;
    }
}
