#include "gpu/passes/GpuPassSteps.h"

#include <memory>

#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageRawDataInput.h"
#include "image/SxImageRgbaBytes.h"

bool runPixelsThrough(const void* pixels, int width, int height, GPUImageInput& first, GPUImageFilter& last,
                      const GpuReadBack& take)
{
    auto input = std::make_unique<GPUImageRawDataInput>();
    bool drawn = input->uploadBytes(pixels, SxStrokePoint(static_cast<float>(width), static_cast<float>(height)));
    if (drawn)
    {
        input->addTarget(&first);
        input->processData();
        int stride = 0;
        const std::uint8_t* rows = last.readPixelsToNewBuffer(stride);
        drawn = rows != nullptr && stride >= width * 4;
        if (drawn)
            take(rows, stride);
        last.freeReadPixelsBuffer();
    }
    input->cleanUp();
    return drawn;
}

bool passHasWork(const SxImageRgbaBytes* image, bool& result)
{
    result = image != nullptr;
    return image != nullptr && image->getData() != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}
