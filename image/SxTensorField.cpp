#define cimg_display 0
#include <CImg.h>

#include "image/SxTensorField.h"

#include <algorithm>
#include <cstring>

#include "foundation/SxGeometry.h"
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

// The shared steps of the two diffusion-tensor builders: working size,
// diffusion tensors, scale, and the optional way back to the image's size.
SxTensorField diffusionTensorsOf(SxCImgBytes& image, int w, int h, float sigmaBase, float alpha, bool resizeBack,
                                 bool fullSize)
{
    if (!fullSize)
    {
        int n = 0, m = 0;
        getTensorWorkingSize(w, h, 1000, n, m);
        image.resize(n, m, -100, -100, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f); // nearest neighbour
    }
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
    SxCImgBytes colours = rgbaToCImgBytes(*image);
    return diffusionTensorsOf(colours, image->getWidth(), image->getHeight(), sigmaBase, alpha, resizeBack, fullSize);
}

SxTensorField computeDiffusionTensorsFromAlpha(const SxImageAlphaByte* image, float sigmaBase, float alpha,
                                               bool resizeBack, bool fullSize)
{
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return {};
    const int w = image->getWidth(), h = image->getHeight();
    SxCImgBytes values(w, h, 1, 3);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < h; ++y)
            std::copy_n(image->getRowPointer(y), w, values.data(0, y, 0, c));
    return diffusionTensorsOf(values, w, h, sigmaBase, alpha, resizeBack, fullSize);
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
