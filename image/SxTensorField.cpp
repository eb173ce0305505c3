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

// The shared steps of the two diffusion-tensor builders: diffusion tensors
// of the planes at their working size, scale, and the optional way back to
// the image's size.
SxTensorField diffusionTensorsOf(SxCImgBytes& image, int w, int h, float sigmaBase, float alpha, bool resizeBack)
{
    SxCImgFloats field = image.get_diffusion_tensors(0.0f, 1.0f, alpha, sigmaBase + 1.0f, false);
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
