// Smooths pictures along the directions of a tensor field, by two separate methods. The first
// averages source values along short walks: for each angle of a fan it turns the field into a
// table of byte directions, walks from the pixels through that table and adds up the means. The
// second repeats small diffusion steps on a 16-bit copy of one plane, weighing its second
// differences by the tensors. Colour images pass through the first as planes, and through the
// second one channel at a time under a shared field. Where the caller gives no field, one is
// computed from the image.
#define cimg_display 0
#include <CImg.h>

#include "image/SxTensorSmoothing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"
#include "image/SxTensorField.h"
#include "image/SxUShortPlane.h"

namespace
{
// Field index of each image column (or row): trunc(i * fieldSize / imageSize).
std::vector<int> fieldPositions(int imageSize, int fieldSize)
{
    // The product is taken in long long so that large sizes do not overflow, and the result stays
    // below fieldSize: for 1000 columns on a field of 501, column 999 gives 999 * 501 / 1000 =
    // 500, the last cell.
    std::vector<int> out(static_cast<size_t>(imageSize));
    for (int i = 0; i < imageSize; ++i)
        out[static_cast<size_t>(i)] = static_cast<int>(static_cast<long long>(i) * fieldSize / imageSize);
    return out;
}

// Directions are stored in bytes as trunc(64 x component + 128).
inline float decodeDirection(std::uint8_t v) noexcept
{
    // The byte 198 gives (198 - 128) / 64 = 1.09375, and 128 gives exactly 0.
    return (static_cast<float>(v) - 128.0f) / 64.0f;
}
} // namespace

// Works one angle at a time: the field is turned into dirs, then the walks read only dirs and the
// untouched source. The image itself holds the running total over the angles.
void smoothAlongStreamlines(SxCImgBytes& image, const SxTensorField& field, float amplitude, float step,
                            float directionStep, float lengthFactor, const SxImageAlphaByte* mask)
{
    const int w = image.width(), h = image.height(), channels = image.spectrum();
    // The negated comparison also turns away a NaN directionStep, before it serves as a divisor.
    if (w <= 0 || h <= 0 || channels <= 0 || field.isEmpty() || !(directionStep > 0.0f))
        return;
    if (mask != nullptr && (mask->getWidth() < w || mask->getHeight() < h))
        mask = nullptr; // a mask must cover the image
    const int fw = field.getWidth(), fh = field.getHeight();
    const long plane = static_cast<long>(w) * h;

    const SxCImgBytes source(image); // every sample reads the untouched values
    // Must start at zero, since each direction adds its share to the bytes already there.
    image.fill(0);

    // A negative amplitude makes q NaN; the length test below then fails and the pixels keep their
    // values.
    const float q = std::sqrt(2.0f * amplitude);
    const float directions = 360.0f / directionStep;
    const int wholeStep = sxTruncClamped(directionStep, 0, 360);
    // A step below 1 gives wholeStep 0, which must not reach the remainder. A step of 7 leaves 360
    // % 7 = 3, so the fan starts at 1.5 degrees; a step of 45 starts at 0.
    const float firstAngle = wholeStep >= 1 ? static_cast<float>(360 % wholeStep) * 0.5f : 0.0f;
    // A walk never needs more samples than this; it keeps pathological
    // lengths (or a step of 0) from running for ever.
    const long maxSamples = 4L * (w + h);

    const std::vector<int> fieldX = fieldPositions(w, fw);
    const std::vector<int> fieldY = fieldPositions(h, fh);
    // Two bytes for each field cell, x then y, refilled for every angle.
    std::vector<std::uint8_t> dirs(static_cast<size_t>(fw) * fh * 2);
    // Bytes rather than vector<bool>, whose neighbouring flags share storage and could not be set
    // from several row bands at once.
    std::vector<std::uint8_t> unsmoothed(static_cast<size_t>(plane), 0);
    const unsigned char* src = source.data();
    unsigned char* out = image.data();

    // At most 3600 directions: a step too small to advance the angle must not
    // loop for ever.
    for (int k = 0; k < 3600; ++k)
    {
        const float theta = firstAngle + static_cast<float>(k) * directionStep;
        if (!(theta < 360.0f))
            break;
        // The tensor applied to the direction, normalised to length 1.1.
        const double radians = theta * 3.14159265358979323846 / 180.0;
        const float cosT = static_cast<float>(std::cos(radians));
        const float sinT = static_cast<float>(std::sin(radians));
        const float* pa = field.getPlane(0);
        const float* pb = field.getPlane(1);
        const float* pc = field.getPlane(2);
        // Row bands on the worker pool: every value and every pixel is
        // written by one band from the same inputs, so the bytes do not
        // depend on the number of threads.
        sxParallelPixelRows(0, fh, fw, [&](int firstRow, int endRow) {
            for (long i = static_cast<long>(firstRow) * fw; i < static_cast<long>(endRow) * fw; ++i)
            {
                const float v = pa[i] * cosT + pb[i] * sinT;
                const float u = pb[i] * cosT + pc[i] * sinT;
                // The small constant keeps the division defined for a zero tensor, which then
                // stores 128 twice, a direction of 0. For a vector along +x, v / len is almost 1
                // and 64 * 1.1 + 128 = 198.4 is stored as 198.
                const double len = std::sqrt(double(v) * v + 0.00001 + double(u) * u);
                dirs[static_cast<size_t>(i) * 2] = sxTruncByte(64.0 * (1.1 * v / len) + 128.0);
                dirs[static_cast<size_t>(i) * 2 + 1] = sxTruncByte(64.0 * (1.1 * u / len) + 128.0);
            }
        });

        // Needs the whole table filled first, because a walk may cross into field rows written by
        // another band.
        sxParallelRows(0, h, [&](int firstRow, int endRow) {
        std::vector<float> acc(static_cast<size_t>(channels));
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* maskRow = mask != nullptr ? mask->getRowPointer(y) : nullptr;
            const long fieldRow = static_cast<long>(fieldY[static_cast<size_t>(y)]) * fw;
            for (int x = 0; x < w; ++x)
            {
                const long at = x + static_cast<long>(y) * w;
                const std::uint8_t* d = &dirs[static_cast<size_t>(fieldRow + fieldX[static_cast<size_t>(x)]) * 2];
                float dx = decodeDirection(d[0]);
                float dy = decodeDirection(d[1]);
                // A decoded direction is about 1.1 long, so amplitude 50 and lengthFactor 1 give q
                // = 10 and a length near 10.9; a mask value of 51 cuts this to a fifth.
                float length = std::sqrt(dx * dx + 0.00001f + dy * dy) * q * lengthFactor;
                if (maskRow != nullptr)
                    length *= maskRow[x] / 255.0f;
                if (!(length > 0.0f))
                {
                    unsmoothed[static_cast<size_t>(at)] = 1;
                    continue;
                }

                std::fill(acc.begin(), acc.end(), 0.0f);
                long samples = 0;
                float px = static_cast<float>(x), py = static_cast<float>(y);
                float travelled = 0.0f;
                // The first sample is the pixel itself, so samples is at least 1 when the mean is
                // taken. A walk that leaves the image ends there and averages what it has met.
                // These bounds also keep the rounded ix and iy inside the image.
                while (px >= 0.0f && px <= float(w - 1) && py >= 0.0f && py <= float(h - 1))
                {
                    const int ix = static_cast<int>(px + 0.5f);
                    const int iy = static_cast<int>(py + 0.5f);
                    const long sampleAt = ix + static_cast<long>(iy) * w;
                    for (int c = 0; c < channels; ++c)
                        acc[static_cast<size_t>(c)] += src[sampleAt + c * plane];
                    ++samples;
                    travelled += step;
                    // step only counts towards the length, while the position moves by the stored
                    // direction. With step 1 and length 10.9 a walk inside the image takes 11
                    // samples.
                    if (!(travelled < length) || !(step > 0.0f) || samples >= maxSamples)
                        break;
                    // The direction is looked up again at each position, which is what bends the
                    // walk along the field.
                    const std::uint8_t* nd =
                        &dirs[static_cast<size_t>(static_cast<long>(fieldY[static_cast<size_t>(iy)]) * fw +
                                                  fieldX[static_cast<size_t>(ix)]) *
                              2];
                    px += decodeDirection(nd[0]);
                    py += decodeDirection(nd[1]);
                }
                for (int c = 0; c < channels; ++c)
                {
                    unsigned char& o = out[at + c * plane];
                    // With directionStep 45 there are 8 directions, so a mean of 96 adds 12 each
                    // time and ends at 96.
                    o = sxTruncByte(acc[static_cast<size_t>(c)] / static_cast<float>(samples) / directions + o);
                }
            }
        }
        }, 4);
    }

    // A streamline of no length means no smoothing: such pixels keep their values.
    for (long i = 0; i < plane; ++i)
        if (unsmoothed[static_cast<size_t>(i)] != 0)
            for (int c = 0; c < channels; ++c)
                out[i + c * plane] = src[i + c * plane];
}

// A null field is replaced by one built at full size from the grey image. A field that is given
// but empty is not replaced, and smoothAlongStreamlines then leaves the colours alone.
void SxImageRgbaBytes::smoothAnisotropic(float amplitude, float step, float directionStep, float lengthFactor,
                                         const SxTensorField* field, const SxImageAlphaByte* mask)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    // Declared outside the branch because field may point to it until the smoothing is done.
    SxTensorField own;
    if (field == nullptr)
    {
        const SxImageAlphaByte grey(*this);
        own = computeStructureTensors(&grey);
        field = &own;
    }
    SxCImgBytes colours = rgbaToCImgBytes(*this);
    smoothAlongStreamlines(colours, *field, amplitude, step, directionStep, lengthFactor, mask);
    cimgBytesToRgba(colours, *this);
}

// Each pass moves a pixel by 0.3 times a * ixx + 2b * ixy + c * iyy. Working in 16 bits lets
// changes smaller than one grey level carry over between passes; the high byte is written back at
// the end.
void SxImageAlphaByte::diffuseAlongTensors(float strength, const SxTensorField* field)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    const int w = width, h = height;
    const float s = static_cast<float>(std::max(w, h)) / 1024.0f;

    // The field at the image's size: a given one is read through the ratio of
    // the sizes (it normally has the image's size); otherwise it is built at
    // the working size of box 700, scaled, and brought back.
    SxTensorField own;
    const SxTensorField* f = field;
    // An empty field counts as none, since the lookups below need at least one cell.
    if (f == nullptr || f->isEmpty())
    {
        SxCImgFloats values(w, h, 1, 1);
        for (int y = 0; y < h; ++y)
            std::copy_n(getRowPointer(y), w, values.data(0, y));
        int n = 0, m = 0;
        getTensorWorkingSize(w, h, 700, n, m);
        values.resize(n, m, -100, -100, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
        SxCImgFloats tensors = values.get_diffusion_tensors(0.0f, 1.0f, 1.1f, 1.1f, false);
        // Fitting keeps the proportions, so the width ratio stands for both axes: 1400 x 700 works
        // at 701 x 351 and scales by 1400 / 701, about 2.
        tensors *= static_cast<float>(w) / static_cast<float>(n);
        tensors.resize(w, h, -100, -100, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
        own = SxTensorField(w, h);
        std::copy_n(tensors.data(), 3L * w * h, own.getData());
        f = &own;
    }
    const std::vector<int> fieldX = fieldPositions(w, f->getWidth());
    const std::vector<int> fieldY = fieldPositions(h, f->getHeight());

    SxUShortPlane u(*this);
    // A longer side of 1024 with strength 1 gives 12 steps and so 13 passes. Strength 0 still runs
    // one pass; only a product of -1 or below runs none.
    const int steps = sxTruncClamped(strength * 12.0f * s, -1, 1 << 20);
    const int iterations = steps < 0 ? 0 : steps + 1;
    std::uint16_t* v = u.data;
    // Updated in place: pixels above and to the left already hold this pass's values, those to the
    // right and below still the previous ones. The result depends on this raster order, so sharing
    // the rows between threads would change it.
    for (int it = 0; it < iterations; ++it)
        for (int y = 0; y < h; ++y)
        {
            const long up = static_cast<long>(std::max(y - 1, 0)) * w;
            const long row = static_cast<long>(y) * w;
            const long down = static_cast<long>(std::min(y + 1, h - 1)) * w;
            const int fy = fieldY[static_cast<size_t>(y)];
            for (int x = 0; x < w; ++x)
            {
                // Clamping repeats the border pixel, as up and down do for the rows.
                const int left = std::max(x - 1, 0), right = std::min(x + 1, w - 1);
                const int fx = fieldX[static_cast<size_t>(x)];
                const float centre = v[row + x];
                const float ixx = float(v[row + right]) + float(v[row + left]) - 2.0f * centre;
                const float iyy = float(v[down + x]) + float(v[up + x]) - 2.0f * centre;
                const float ixy =
                    (float(v[down + right]) + float(v[up + left]) - float(v[up + right]) - float(v[down + left])) *
                    0.25f;
                // With a = 1, b = c = 0, a centre of 1000 and 2000 on both sides, ixx is 2000 and
                // next is 1000 + 0.3 * 2000 = 1600.
                const float next =
                    centre + 0.3f * (f->a(fx, fy) * ixx + 2.0f * f->b(fx, fy) * ixy + f->c(fx, fy) * iyy);
                // The mixed term can be negative or large, so the value is clamped before it is
                // narrowed.
                v[row + x] = static_cast<std::uint16_t>(sxTruncClamped(next, 0, 65535));
            }
        }

    const long count = static_cast<long>(w) * h;
    for (long i = 0; i < count; ++i)
        data[i] = static_cast<std::uint8_t>(v[i] >> 8);
}

// The three channels share one field taken from the grey image, so they are smoothed along the
// same directions.
void SxImageRgbaBytes::diffuseAlongTensors(float strength)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    SxImageAlphaByte grey(*this);
    const SxTensorField field = computeStructureTensors(&grey);
    for (int channel = 1; channel <= 3; ++channel)
    {
        // grey now serves as the channel buffer, so the field has to be computed before this loop
        // overwrites it.
        extractChannel(&grey, channel);
        grey.diffuseAlongTensors(strength, &field);
        setChannel(&grey, channel);
    }
}
