#define cimg_display 0
#include <CImg.h>

#include "image/SxTensorField.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/SxGeometry.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxCImgBridge.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

SxTensorField::SxTensorField(int w, int h)
{
    const auto count = sxCheckedPixelCount(w, h);
    values.assign(static_cast<size_t>(count) * 3, 0.0f);
    width = w;
    height = h;
}

void SxTensorField::set(int x, int y, float va, float vb, float vc) noexcept
{
    const long i = index(x, y);
    getPlane(0)[i] = va;
    getPlane(1)[i] = vb;
    getPlane(2)[i] = vc;
}

void getTensorWorkingSize(int width, int height, int box, int& workingWidth, int& workingHeight) noexcept
{
    if (width <= 0 || height <= 0)
    {
        workingWidth = workingHeight = 0;
        return;
    }
    SxFloatRect fitted(0.0f, 0.0f, float(width), float(height));
    fitted.fitCentredInto(SxFloatRect(0.0f, 0.0f, float(box), float(box)));
    workingWidth = static_cast<int>(fitted.right - fitted.left) + 1;
    workingHeight = static_cast<int>(fitted.bottom - fitted.top) + 1;
}

namespace
{
SxTensorField toTensorField(const SxCImgFloats& field)
{
    SxTensorField out(field.width(), field.height());
    if (!out.isEmpty() && field.spectrum() >= 3)
        std::memcpy(out.getData(), field.data(),
                    sizeof(float) * 3 * static_cast<size_t>(field.width()) * static_cast<size_t>(field.height()));
    return out;
}

float scaleOf(int w, int h) noexcept
{
    return static_cast<float>(std::max(w, h)) / 1024.0f;
}

// The size the field is computed at: the image's own with fullSize, else
// fitted into the 1000-pixel box (small images are enlarged).
void getFieldSize(int w, int h, bool fullSize, int& n, int& m) noexcept
{
    if (fullSize)
    {
        n = w;
        m = h;
        return;
    }
    getTensorWorkingSize(w, h, 1000, n, m);
}

// The source column or row of a nearest-neighbour resize from size to
// resized (index * size / resized, rounded down), as the field's resize maps them.
std::vector<int> nearestSources(int size, int resized)
{
    std::vector<int> sources((size_t) resized);
    for (int i = 0; i < resized; ++i)
        sources[(size_t) i] = (int) ((unsigned long long) i * (unsigned long long) size / (unsigned long long) resized);
    return sources;
}

// Three planes of n x m picked from a w x h image by nearest neighbour:
// the same values as copying the whole image into planes and resizing them,
// without the copy of the whole image. pick(x, y, plane) reads one value.
template <typename Pick>
SxCImgBytes sampledPlanes(int w, int h, int n, int m, Pick pick)
{
    SxCImgBytes planes(n, m, 1, 3);
    const std::vector<int> columns = nearestSources(w, n);
    const std::vector<int> rows = nearestSources(h, m);
    sxParallelPixelRows(0, m, n, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int c = 0; c < 3; ++c)
            {
                unsigned char* out = planes.data(0, y, 0, c);
                for (int x = 0; x < n; ++x)
                    out[x] = pick(columns[(size_t) x], rows[(size_t) y], c);
            }
    });
    return planes;
}

// A recursive Gaussian blur of every channel of a 2-D field along x, then y
// (the library's blur: Van Vliet's filter, Neumann borders), with the rows and
// then the columns spread over the worker pool. Each line is filtered alone,
// so the values are those of the library's own blur on any number of threads.
void blurLinesInParallel(SxCImgFloats& field, float sigma)
{
    const double nsigma = sigma >= 0.0f ? sigma : 0.0;
    if (field.is_empty() || nsigma < 0.1)
        return;
    if (nsigma < 0.5 || field.depth() > 1)
    {
        field.blur(sigma);
        return;
    }
    const double m0 = 1.16680, m1 = 1.10783, m2 = 1.40586;
    const double m1sq = m1 * m1, m2sq = m2 * m2;
    const double q = nsigma < 3.556 ? -0.2568 + 0.5784 * nsigma + 0.0561 * nsigma * nsigma
                                    : 2.5091 + 0.9804 * (nsigma - 3.556);
    const double qsq = q * q;
    const double scale = (m0 + q) * (m1sq + m2sq + 2 * m1 * q + qsq);
    const double b1 = -q * (2 * m0 * m1 + m1sq + m2sq + (2 * m0 + 4 * m1) * q + 3 * qsq) / scale;
    const double b2 = qsq * (m0 + 2 * m1 + 3 * q) / scale;
    const double b3 = -qsq * q / scale;
    const double B = (m0 * (m1sq + m2sq)) / scale;
    const double filter[4] = {B, -b1, -b2, -b3};

    const int w = field.width(), h = field.height(), channels = field.spectrum();
    if (w > 1)
        sxParallelPixelRows(0, h * channels, w, [&](int first, int end) {
            for (int line = first; line < end; ++line)
                SxCImgFloats::_cimg_recursive_apply(field.data(0, line % h, 0, line / h), filter, w, 1U, 0, true);
        });
    if (h > 1)
    {
        // Columns in bands of 16 neighbours, so a band reads whole cache lines.
        const int bandsPerChannel = (w + 15) / 16;
        sxParallelRows(0, bandsPerChannel * channels, [&](int first, int end) {
            for (int band = first; band < end; ++band)
            {
                const int c = band / bandsPerChannel;
                const int x0 = (band % bandsPerChannel) * 16;
                for (int x = x0; x < std::min(w, x0 + 16); ++x)
                    SxCImgFloats::_cimg_recursive_apply(field.data(x, 0, 0, c), filter, h,
                                                        (cimg_ulong) w, 0, true);
            }
        }, 1);
    }
}

// The library's diffusion tensors of a 2-D image (its get_diffusion_tensors
// with is_sqrt false), the three costly steps (structure tensors, their blur
// and the eigen decomposition of every pixel) spread over the worker pool in
// bands that write disjoint values: the same numbers on any number of threads.
SxCImgFloats diffusionTensorsInParallel(const SxCImgBytes& bytes, float sharpness, float anisotropy, float alpha,
                                        float sigma)
{
    if (bytes.depth() > 1 || bytes.is_empty())
        return bytes.get_diffusion_tensors(sharpness, anisotropy, alpha, sigma, false);
    const float nsharpness = std::max(sharpness, 1e-5f);
    const float power1 = nsharpness;
    const float power2 = power1 / (1e-7f + 1 - anisotropy);
    SxCImgFloats image(bytes, false);
    image.blur(alpha).normalize(0.0f, 255.0f);

    const int w = image.width(), h = image.height(), channels = image.spectrum();
    SxCImgFloats res(w, h, 1, 3, 0.0f);
    // Central differences with the borders repeated, summed over the channels in order.
    sxParallelPixelRows(0, h, w, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const int yp = y > 0 ? y - 1 : 0, yn = y < h - 1 ? y + 1 : h - 1;
            float* r0 = res.data(0, y, 0, 0);
            float* r1 = res.data(0, y, 0, 1);
            float* r2 = res.data(0, y, 0, 2);
            for (int c = 0; c < channels; ++c)
            {
                const float* row = image.data(0, y, 0, c);
                const float* above = image.data(0, yp, 0, c);
                const float* below = image.data(0, yn, 0, c);
                for (int x = 0; x < w; ++x)
                {
                    const int xp = x > 0 ? x - 1 : 0, xn = x < w - 1 ? x + 1 : w - 1;
                    const float ix = (row[xn] - row[xp]) / 2;
                    const float iy = (below[x] - above[x]) / 2;
                    r0[x] += ix * ix;
                    r1[x] += ix * iy;
                    r2[x] += iy * iy;
                }
            }
        }
    });
    blurLinesInParallel(res, sigma);

    sxParallelPixelRows(0, h, w, [&](int first, int end) {
        cimg_library::CImg<float> val(2), vec(2, 2);
        for (int y = first; y < end; ++y)
        {
            float* ptrd0 = res.data(0, y, 0, 0);
            float* ptrd1 = res.data(0, y, 0, 1);
            float* ptrd2 = res.data(0, y, 0, 2);
            for (int x = 0; x < w; ++x)
            {
                res.get_tensor_at(x, y).symmetric_eigen(val, vec);
                const float _l1 = val[1], _l2 = val[0];
                const float l1 = _l1 > 0 ? _l1 : 0, l2 = _l2 > 0 ? _l2 : 0;
                const float ux = vec(1, 0), uy = vec(1, 1);
                const float vx = vec(0, 0), vy = vec(0, 1);
                const float n1 = (float) std::pow(1 + l1 + l2, -power1);
                const float n2 = (float) std::pow(1 + l1 + l2, -power2);
                ptrd0[x] = n1 * ux * ux + n2 * vx * vx;
                ptrd1[x] = n1 * ux * uy + n2 * vx * vy;
                ptrd2[x] = n1 * uy * uy + n2 * vy * vy;
            }
        }
    });
    return res;
}

// The shared steps of the two diffusion-tensor builders: diffusion tensors
// of the planes at their working size, scale, and the optional way back to
// the image's size.
SxTensorField diffusionTensorsOf(SxCImgBytes& image, int w, int h, float sigmaBase, float alpha, bool resizeBack)
{
    SxCImgFloats field = diffusionTensorsInParallel(image, 0.0f, 1.0f, alpha, sigmaBase + 1.0f);
    field *= scaleOf(w, h);
    if (resizeBack && (field.width() != w || field.height() != h))
        field.resize(w, h, -100, -100, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    return toTensorField(field);
}
} // namespace

SxTensorField computeDiffusionTensors(const SxImageRgbaBytes* image, float sigmaBase, float alpha, bool resizeBack,
                                      bool fullSize)
{
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return {};
    const int w = image->getWidth(), h = image->getHeight();
    int n = 0, m = 0;
    getFieldSize(w, h, fullSize, n, m);
    SxCImgBytes colours = sampledPlanes(w, h, n, m, [image](int x, int y, int c) {
        const SxRgbaPixel& p = image->getData()[(size_t) y * (size_t) image->getWidth() + (size_t) x];
        return c == 0 ? p.red : c == 1 ? p.green : p.blue;
    });
    return diffusionTensorsOf(colours, w, h, sigmaBase, alpha, resizeBack);
}

SxTensorField computeDiffusionTensorsFromAlpha(const SxImageAlphaByte* image, float sigmaBase, float alpha,
                                               bool resizeBack, bool fullSize)
{
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return {};
    const int w = image->getWidth(), h = image->getHeight();
    int n = 0, m = 0;
    getFieldSize(w, h, fullSize, n, m);
    SxCImgBytes values = sampledPlanes(w, h, n, m, [image](int x, int y, int) { return image->getRowPointer(y)[x]; });
    return diffusionTensorsOf(values, w, h, sigmaBase, alpha, resizeBack);
}

SxCImgFloats diffusionTensorsOfPlanes(const SxCImgBytes& planes, float sigmaBase, float alpha, bool atWorkingSize)
{
    const int w = planes.width(), h = planes.height();
    if (planes.is_empty())
        return {};
    if (!atWorkingSize)
        return diffusionTensorsInParallel(planes, 0.0f, 1.0f, alpha, sigmaBase + 1.0f);
    int n = 0, m = 0;
    getTensorWorkingSize(w, h, 1000, n, m);
    SxCImgFloats field =
        diffusionTensorsInParallel(planes.get_resize(n, m, -100, -100, 1), 0.0f, 1.0f, alpha, sigmaBase + 1.0f);
    field *= scaleOf(w, h);
    field.resize(w, h, -100, -100, 1);
    return field;
}

SxTensorField computeStructureTensors(const SxImageAlphaByte* image)
{
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return {};
    const int w = image->getWidth(), h = image->getHeight();
    const float s = scaleOf(w, h);
    SxCImgFloats values(w, h, 1, 1);
    for (int y = 0; y < h; ++y)
        std::copy_n(image->getRowPointer(y), w, values.data(0, y));
    return toTensorField(values.get_diffusion_tensors(0.0f, 1.0f, s, 1.1f * s, false));
}

SxTensorField resizedTensorField(const SxTensorField& field, int width, int height)
{
    SxTensorField resized(width, height);
    if (field.isEmpty() || width <= 0 || height <= 0)
        return resized;
    const SxCImgFloats planes(field.getData(), static_cast<unsigned>(field.getWidth()),
                              static_cast<unsigned>(field.getHeight()), 1, 3, true);
    const SxCImgFloats picked = planes.get_resize(width, height, -100, -100, 1);
    std::copy_n(picked.data(), static_cast<size_t>(width) * static_cast<size_t>(height) * 3, resized.getData());
    return resized;
}
