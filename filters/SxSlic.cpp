/*
 * Divides a picture into superpixels, patches of similar colour, by clustering pixels on Lab
 * colour and position together. A segmentation first runs prepare, which stores the size and the
 * Lab planes in the object and measures edges; then it places centres, alternates between
 * assigning pixels and moving centres, and finally renumbers connected regions while absorbing
 * small ones. Placing, perturbing and clustering read the stored size and planes, so prepare has
 * to come first and one object can run only one segmentation at a time. The remaining functions
 * draw region borders or paint the regions in random colours.
 */
#include "filters/SxSlic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
// The eight neighbours as x and y steps, clockwise from the left one.
constexpr int slicNeighbours[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

// Undoes the sRGB transfer curve, giving 0..1 for a byte. Bytes up to 10 fall on the straight part
// near black, 11 and above on the power curve.
double slicLinearChannel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The linear value of every byte, computed as linearChannel does.
const double* slicLinearTable()
{
    // Built once, on first use; C++ makes that initialisation thread-safe, and the table lives
    // until the program ends, so the returned pointer stays valid.
    static const auto table = []
    {
        std::vector<double> t(256);
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] = slicLinearChannel(v);
        return t;
    }();
    return table.data();
}

// Goes from linear RGB through XYZ to CIE Lab. Dividing x and z by the white point brings greys to
// a and b close to 0; white comes out at l = 100 and black at l = 0, where the straight branch of
// f gives 16/116.
void slicLinearToLab(double r, double g, double b, double& l, double& a, double& bb)
{
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const auto f = [](double t) { return t > 0.008856 ? std::pow(t, 1.0 / 3.0) : (903.3 * t + 16.0) / 116.0; };
    const double fx = f(x / 0.950456), fy = f(y), fz = f(z / 1.088754);
    l = 116.0 * fy - 16.0;
    a = 500.0 * (fx - fy);
    bb = 200.0 * (fy - fz);
}

// Words carry red in bits 16..23, green in 8..15 and blue in 0..7; the top byte is ignored. Each
// block of rows writes only its own index range of the three planes, so the workers need no lock.
void slicWordsToLab(const std::uint32_t* words, int width, int height, double* l, double* a, double* b)
{
    const double* table = slicLinearTable();
    sxParallelPixelRows(0, height, width,
                        [&](int firstRow, int endRow)
                        {
                            const auto end = static_cast<std::size_t>(endRow) * static_cast<std::size_t>(width);
                            for (auto i = static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(width); i < end; ++i)
                            {
                                const std::uint32_t w = words[i];
                                slicLinearToLab(table[(w >> 16) & 0xff], table[(w >> 8) & 0xff], table[w & 0xff], l[i],
                                            a[i], b[i]);
                            }
                        });
}
} // namespace

// Gives plain XYZ, without the division by the white point that the Lab conversion adds.
void SLIC::rgbToXyz(int red, int green, int blue, double& x, double& y, double& z)
{
    const double r = slicLinearChannel(red), g = slicLinearChannel(green), b = slicLinearChannel(blue);
    x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
}

// The single-colour route uses the same curve and matrix as the table route of convertToLab, so
// the two agree for byte values.
void SLIC::rgbToLab(int red, int green, int blue, double& l, double& a, double& b)
{
    slicLinearToLab(slicLinearChannel(red), slicLinearChannel(green), slicLinearChannel(blue), l, a, b);
}

// Takes the pixel count from the stored size, so width and height have to be set before the call
// and words must hold that many entries.
void SLIC::convertToLab(const std::uint32_t* words, std::vector<double>& l, std::vector<double>& a,
                        std::vector<double>& b) const
{
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    l.assign(count, 0.0);
    a.assign(count, 0.0);
    b.assign(count, 0.0);
    slicWordsToLab(words, width, height, l.data(), a.data(), b.data());
}

// Sets depth but not width or height: each frame is read with the size already stored, so the
// frames must share it.
void SLIC::convertStackToLab(const std::vector<const std::uint32_t*>& frames, std::vector<std::vector<double>>& l,
                             std::vector<std::vector<double>>& a, std::vector<std::vector<double>>& b)
{
    depth = static_cast<int>(frames.size());
    l.resize(frames.size());
    a.resize(frames.size());
    b.resize(frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f)
        convertToLab(frames[f], l[f], a[f], b[f]);
}

// The edge strength is the squared Lab distance between the left and right neighbours plus that
// between the upper and lower ones. If only l differs, 20 on the left and 50 on the right, the
// result is 900. The outermost pixels lack a neighbour on one side and keep 0.
void SLIC::detectLabEdges(const std::vector<double>& l, const std::vector<double>& a, const std::vector<double>& b,
                          int width, int height, std::vector<double>& edges)
{
    edges.assign(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0.0);
    const auto square = [](double v) { return v * v; };
    sxParallelPixelRows(1, height - 1, width,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                                for (int x = 1; x < width - 1; ++x)
                                {
                                    const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                   static_cast<std::size_t>(x);
                                    const auto w = static_cast<std::size_t>(width);
                                    const double dx = square(l[i - 1] - l[i + 1]) + square(a[i - 1] - a[i + 1]) +
                                                      square(b[i - 1] - b[i + 1]);
                                    const double dy = square(l[i - w] - l[i + w]) + square(a[i - w] - a[i + w]) +
                                                      square(b[i - w] - b[i + w]);
                                    edges[i] = dx + dy;
                                }
                        });
}

// The index is not checked, so x and y must lie inside the picture; both placement methods see to
// that before calling.
void SLIC::addCentre(SlicCentres& centres, int x, int y) const
{
    const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    centres.l.push_back(lValues[i]);
    centres.a.push_back(aValues[i]);
    centres.b.push_back(bValues[i]);
    centres.x.push_back(x);
    centres.y.push_back(y);
}

void SLIC::placeCentresForStep(SlicCentres& centres, int step, bool perturb, const std::vector<double>& edges) const
{
    centres = {};
    // Rounds to the nearest number of strips, and xErr then spreads the leftover or missing pixels
    // over them. Width 105 with step 10 gives 11 strips and an xErr of about -0.45, so the last
    // centre lands on 100 + 5 - 4 = 101 instead of 105, which is outside.
    const int xStrips = static_cast<int>(width / static_cast<double>(step) + 0.5);
    const int yStrips = static_cast<int>(height / static_cast<double>(step) + 0.5);
    // A side shorter than half a step gets no centres. The labels then stay -1, and
    // enforceConnectivity turns the whole picture into one region.
    if (xStrips < 1 || yStrips < 1)
        return;
    const double xErr = (width - step * xStrips) / static_cast<double>(xStrips);
    const double yErr = (height - step * yStrips) / static_cast<double>(yStrips);
    const int offset = step / 2;
    for (int y = 0; y < yStrips; ++y)
        for (int x = 0; x < xStrips; ++x)
        {
            // The clamp matters for small pictures: width 5 with step 10 still makes one strip,
            // whose centre at 5 is pulled back to 4.
            addCentre(centres, std::clamp(x * step + offset + static_cast<int>(x * xErr), 0, width - 1),
                      std::clamp(y * step + offset + static_cast<int>(y * yErr), 0, height - 1));
        }
    if (perturb)
        perturbCentres(centres, edges);
}

// Lays the centres on staggered rows, so their number only approximates count. A 100 x 100 picture
// with count 25 has step 20 and rows at 10, 30, 50, 70 and 90; even rows hold five centres from x
// = 10, odd rows four from x = 20, which makes 23. count must be positive, as it is a divisor.
void SLIC::placeCentresForCount(SlicCentres& centres, int count, bool perturb, const std::vector<double>& edges) const
{
    centres = {};
    const double step = std::sqrt(static_cast<double>(width) * height / count);
    const int offset = static_cast<int>(step * 0.5);
    for (int r = 0; r < height; ++r)
    {
        const int y = static_cast<int>(r * step + offset);
        if (y > height - 1)
            break;
        const int shift = (r & 1) != 0 ? 2 * offset : offset;
        for (int c = 0; c < width; ++c)
        {
            const int x = static_cast<int>(c * step + shift);
            if (x > width - 1)
                break;
            addCentre(centres, x, y);
        }
    }
    if (perturb)
        perturbCentres(centres, edges);
}

// Moves each centre to the pixel with the weakest edge among itself and its eight neighbours, so
// that a cluster does not start on a border between colours. It has to run before clustering,
// while the centres still sit on whole pixels.
void SLIC::perturbCentres(SlicCentres& centres, const std::vector<double>& edges) const
{
    for (std::size_t n = 0; n < centres.size(); ++n)
    {
        const int ox = static_cast<int>(centres.x[n]);
        const int oy = static_cast<int>(centres.y[n]);
        std::size_t best = static_cast<std::size_t>(oy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(ox);
        int bestX = ox, bestY = oy;
        for (const auto& offset : slicNeighbours)
        {
            const int nx = ox + offset[0];
            const int ny = oy + offset[1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                continue;
            const auto i = static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx);
            // Strictly less, so on a tie the centre stays put or keeps the neighbour found first.
            if (edges[i] < edges[best])
            {
                best = i;
                bestX = nx;
                bestY = ny;
            }
        }
        if (bestX != ox || bestY != oy)
        {
            centres.x[n] = bestX;
            centres.y[n] = bestY;
            // The centre's colour must move with its position, or the first assignment would
            // compare pixels with the colour of the old place.
            centres.l[n] = lValues[best];
            centres.a[n] = aValues[best];
            centres.b[n] = bValues[best];
        }
    }
}

void SLIC::clusterSuperpixels(SlicCentres& centres, int* labels, int step, int iterations) const
{
    // Half the side of the square each centre searches. Small steps get a wider search, 9 for step
    // 6, so that neighbouring squares overlap more.
    const int offset = step >= 10 ? step : static_cast<int>(step * 1.5);
    const std::size_t clusters = centres.size();
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The squared Lab distance that counts as 1 for each cluster. It starts at 100 and never
    // falls, and as it grows the same colour difference weighs less against position.
    std::vector<double> maxColour(clusters, 100.0);
    std::vector<double> maxSpatial(clusters, static_cast<double>(step * step));
    const double spatialFactor = 1.0 / (static_cast<double>(step) * step);
    std::vector<double> colourDistance(pixels, DBL_MAX), spatialDistance(pixels, DBL_MAX), bestDistance(pixels);

    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        // Only the distances start afresh each round. A pixel that no search square reaches keeps
        // its label from the round before, or the -1 set by prepare.
        std::fill(bestDistance.begin(), bestDistance.end(), DBL_MAX);
        // Each block of rows goes through all the clusters and clips their squares to its own
        // rows. No two workers write the same pixel, and the clusters come in the same order
        // however the rows are split.
        sxParallelRows(
            0, height,
            [&](int firstRow, int endRow)
            {
                for (std::size_t n = 0; n < clusters; ++n)
                {
                    const double cy = centres.y[n], cx = centres.x[n];
                    const int y0 = std::max(firstRow, static_cast<int>(std::max(0.0, cy - offset)));
                    // The squares are half open: a centre at row 50 with offset 20 covers rows 30
                    // to 69.
                    const int y1 = std::min(endRow, static_cast<int>(std::min<double>(height, cy + offset)));
                    const int x0 = static_cast<int>(std::max(0.0, cx - offset));
                    const int x1 = static_cast<int>(std::min<double>(width, cx + offset));
                    const double cl = centres.l[n], ca = centres.a[n], cb = centres.b[n];
                    const double colourScale = maxColour[n];
                    for (int y = y0; y < y1; ++y)
                    {
                        const double dy = (y - cy) * (y - cy);
                        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
                        for (int x = x0; x < x1; ++x)
                        {
                            const std::size_t i = row + static_cast<std::size_t>(x);
                            const double dl = lValues[i] - cl, da = aValues[i] - ca, db = bValues[i] - cb;
                            const double colour = dl * dl + da * da + db * db;
                            const double spatial = dy + (x - cx) * (x - cx);
                            colourDistance[i] = colour;
                            spatialDistance[i] = spatial;
                            // Colour and position are each put in proportion before being added.
                            // With a scale of 100 and step 10, a squared colour distance of 50 at
                            // 5 pixels gives 0.5 + 0.25 = 0.75.
                            const double d = colour / colourScale + spatial * spatialFactor;
                            // Strictly less, so on equal distance the cluster with the lower
                            // number keeps the pixel.
                            if (d < bestDistance[i])
                            {
                                bestDistance[i] = d;
                                labels[i] = static_cast<int>(n);
                            }
                        }
                    }
                }
            },
            8);

        for (std::size_t i = 0; i < pixels; ++i)
        {
            const int label = labels[i];
            if (label < 0 || static_cast<std::size_t>(label) >= clusters)
                continue;
            maxColour[static_cast<std::size_t>(label)] = std::max(maxColour[static_cast<std::size_t>(label)], colourDistance[i]);
            maxSpatial[static_cast<std::size_t>(label)] = std::max(maxSpatial[static_cast<std::size_t>(label)], spatialDistance[i]);
        }

        // Five sums per cluster in the order l, a, b, x, y. This pass runs on one thread because
        // pixels from anywhere in the picture may add to the same cluster.
        std::vector<double> sums(clusters * 5, 0.0);
        std::vector<double> counts(clusters, 0.0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                const int label = labels[i];
                // Pixels still at -1 belong to no cluster and would index before the start of the
                // sums.
                if (label < 0 || static_cast<std::size_t>(label) >= clusters)
                    continue;
                double* s = &sums[static_cast<std::size_t>(label) * 5];
                s[0] += lValues[i];
                s[1] += aValues[i];
                s[2] += bValues[i];
                s[3] += x;
                s[4] += y;
                counts[static_cast<std::size_t>(label)] += 1.0;
            }
        for (std::size_t n = 0; n < clusters; ++n)
        {
            // The lower bound of 1 avoids a division by zero; a cluster that lost all its pixels
            // gets colour 0 and the position (0, 0).
            const double inverse = 1.0 / std::max(counts[n], 1.0);
            const double* s = &sums[n * 5];
            centres.l[n] = s[0] * inverse;
            centres.a[n] = s[1] * inverse;
            centres.b[n] = s[2] * inverse;
            centres.x[n] = s[3] * inverse;
            centres.y[n] = s[4] * inverse;
        }
    }
}

// Floods each region of equal labels through its four side neighbours and numbers the regions in
// scan order. Clusters may consist of scattered pieces, so each piece is treated on its own.
// labels is read throughout while newLabels is written, so the two must be separate arrays.
void SLIC::enforceConnectivity(const int* labels, int width, int height, int* newLabels, int& labelCount, int K)
{
    static constexpr int order[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const auto pixels = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    const std::size_t segmentSize = pixels / static_cast<std::size_t>(std::max(K, 1));
    std::fill_n(newLabels, pixels, -1);
    std::vector<int> xs(pixels), ys(pixels);
    int label = 0;
    int adjacentLabel = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (newLabels[start] >= 0)
                continue;
            newLabels[start] = label;
            // Looks for a labelled neighbour before the flood starts, while such a neighbour can
            // only belong to a region already finished. The last one found in the order left,
            // above, right, below wins.
            for (const auto& o : order)
            {
                const int nx = x + o[0], ny = y + o[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const int neighbour = newLabels[static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx)];
                if (neighbour >= 0)
                    adjacentLabel = neighbour;
            }
            xs[0] = x;
            ys[0] = y;
            std::size_t count = 1;
            // xs and ys act as the queue: the loop reads at c while the body appends at count, and
            // it ends when c catches up. Pixels are labelled as they are appended, so each enters
            // once and the arrays cannot overflow.
            for (std::size_t c = 0; c < count; ++c)
                for (const auto& o : order)
                {
                    const int nx = xs[c] + o[0], ny = ys[c] + o[1];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const std::size_t i = static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx);
                    if (newLabels[i] < 0 && labels[i] == labels[start])
                    {
                        xs[count] = nx;
                        ys[count] = ny;
                        newLabels[i] = label;
                        ++count;
                    }
                }
            // Regions of at most a quarter of the average size are absorbed. For 100 x 100 pixels
            // and K = 25 the average is 400, so a region of 100 pixels takes its neighbour's label
            // and one of 101 keeps its own. The number is not advanced after an absorption, which
            // leaves no gaps.
            if (count <= (segmentSize >> 2))
            {
                for (std::size_t c = 0; c < count; ++c)
                    newLabels[static_cast<std::size_t>(ys[c]) * static_cast<std::size_t>(width) + static_cast<std::size_t>(xs[c])] = adjacentLabel;
            }
            else
                ++label;
        }
    labelCount = label;
}

// The size has to be stored before convertToLab, which reads it, and the Lab planes have to be
// filled before the edges are measured. Setting the labels to -1 marks the pixels as unassigned
// for clustering.
void SLIC::prepare(const std::uint32_t* words, int w, int h, int* labels, std::vector<double>& edges)
{
    width = w;
    height = h;
    std::fill_n(labels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
    convertToLab(words, lValues, aValues, bValues);
    detectLabEdges(lValues, aValues, bValues, width, height, edges);
}

void SLIC::segmentForStep(const std::uint32_t* words, int w, int h, int* labels, int& labelCount, int step)
{
    labelCount = 0;
    // On a bad step or size the caller's labels stay untouched and the count is 0.
    if (step < 1 || w <= 0 || h <= 0)
        return;
    std::vector<double> edges;
    prepare(words, w, h, labels, edges);
    SlicCentres centres;
    placeCentresForStep(centres, step, true, edges);
    clusterSuperpixels(centres, labels, step, 10);
    // The number of regions expected for this step, needed for the size limit of
    // enforceConnectivity: 100 x 100 pixels with step 20 give 25.
    const int K = std::max(1, static_cast<int>(static_cast<double>(w) * h / (static_cast<double>(step) * step)));
    std::vector<int> newLabels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    enforceConnectivity(labels, w, h, newLabels.data(), labelCount, K);
    std::copy(newLabels.begin(), newLabels.end(), labels);
}

void SLIC::segmentForCount(const std::uint32_t* words, int w, int h, int* labels, int& labelCount, int K)
{
    labelCount = 0;
    if (K < 1 || w <= 0 || h <= 0)
        return;
    std::vector<double> edges;
    prepare(words, w, h, labels, edges);
    SlicCentres centres;
    placeCentresForCount(centres, K, true, edges);
    // For 100 x 100 pixels and K = 25 the spacing is 20 and step becomes 22, so clustering runs
    // with 110. That widens the search and also weakens position against colour: 22 pixels of
    // distance add only 484 / 12100 = 0.04.
    const int step = static_cast<int>(std::sqrt(static_cast<double>(w) * h / K) + 2.0);
    clusterSuperpixels(centres, labels, 5 * step, 5);
    std::vector<int> newLabels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    enforceConnectivity(labels, w, h, newLabels.data(), labelCount, K);
    std::copy(newLabels.begin(), newLabels.end(), labels);
}

// Paints borders one pixel wide, straight into words. A pixel becomes a border when at least two
// neighbours have another label and are not borders themselves.
void SLIC::drawContours(std::uint32_t* words, const int* labels, int width, int height, std::uint32_t colour)
{
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            int differing = 0;
            for (const auto& o : slicNeighbours)
            {
                const int nx = x + o[0], ny = y + o[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx);
                // Skipping marked neighbours keeps the line thin. At an upright border the left
                // pixel sees three differing neighbours and is marked; the right pixel then finds
                // only the lower left one still unmarked and is left alone.
                if (marked[j] == 0 && labels[j] != labels[i])
                    ++differing;
            }
            if (differing >= 2)
            {
                words[i] = colour;
                marked[i] = 1;
            }
        }
}

// Draws white borders with a black rim. Unlike drawContours, this ignores earlier marks while
// counting, so both sides of a border qualify and the white line is two pixels wide.
void SLIC::drawContoursTwoColors(std::uint32_t* words, const int* labels, int width, int height)
{
    const auto pixels = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    std::vector<std::uint8_t> contour(pixels, 0);
    const auto each = [&](int x, int y, const auto& body)
    {
        for (const auto& o : slicNeighbours)
        {
            const int nx = x + o[0], ny = y + o[1];
            if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                body(static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx));
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            int differing = 0;
            each(x, y, [&](std::size_t j) { differing += labels[j] != labels[i] ? 1 : 0; });
            contour[i] = differing >= 2 ? 1 : 0;
        }
    // Runs after the contour map is complete, so the rim is decided from final marks: black goes
    // only to neighbours that are not contour pixels and cannot overwrite white, whatever the scan
    // order.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (contour[i] == 0)
                continue;
            words[i] = 0x00ffffffu;
            each(x, y,
                 [&](std::size_t j)
                 {
                     if (contour[j] == 0)
                         words[j] = 0;
                 });
        }
}

// Packs the pixels in the layout slicWordsToLab unpacks, with red in bits 16..23; alpha is
// dropped.
std::vector<std::uint32_t> slicWordsOf(const SxImageRgbaBytes& image)
{
    const auto count = static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight());
    std::vector<std::uint32_t> words(count);
    const SxRgbaPixel* pixels = image.getData();
    for (std::size_t i = 0; i < count; ++i)
        words[i] = (static_cast<std::uint32_t>(pixels[i].red) << 16) | (static_cast<std::uint32_t>(pixels[i].green) << 8) |
                   pixels[i].blue;
    return words;
}

// Segments a copy of the picture and then overwrites the image with one random opaque colour per
// region. The call also replaces the size and Lab planes held in slic.
void slicRandomColors(SLIC& slic, SxImageRgbaBytes& image, int K)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    if (K < 1 || w <= 0 || h <= 0)
        return;
    const std::vector<std::uint32_t> words = slicWordsOf(image);
    std::vector<int> labels(words.size());
    int count = 0;
    slic.segmentForCount(words.data(), w, h, labels.data(), count, K);
    std::vector<SxRgbaPixel> colours(static_cast<std::size_t>(count));
    for (SxRgbaPixel& c : colours)
    {
        c.alpha = 255;
        c.red = static_cast<std::uint8_t>(static_cast<int>(systemRandomFloat() * 255));
        c.green = static_cast<std::uint8_t>(static_cast<int>(systemRandomFloat() * 255));
        c.blue = static_cast<std::uint8_t>(static_cast<int>(systemRandomFloat() * 255));
    }
    SxRgbaPixel* pixels = image.getData();
    for (std::size_t i = 0; i < words.size(); ++i)
        if (labels[i] >= 0 && labels[i] < count)
            pixels[i] = colours[static_cast<std::size_t>(labels[i])];
}
