#include "layers/StrokeTensorField.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>

#include "foundation/SxWorkerPool.h"

namespace
{
std::mutex fieldLock;

SxTensorField& field()
{
    static SxTensorField instance;
    return instance;
}

// The field being made, if any; it replaces field() when first read.
std::future<SxTensorField>& pendingField()
{
    static std::future<SxTensorField> instance;
    return instance;
}
} // namespace

const SxTensorField& getStrokeTensorField() noexcept
{
    const std::lock_guard<std::mutex> hold(fieldLock);
    if (pendingField().valid())
    {
        try
        {
            field() = pendingField().get();
        }
        catch (...)
        {
            field() = {};
        }
        pendingField() = {};
    }
    return field();
}

void setStrokeTensorField(SxTensorField newField)
{
    const std::lock_guard<std::mutex> hold(fieldLock);
    pendingField() = {}; // waits for a field still being made
    field() = std::move(newField);
}

void setStrokeTensorFieldMadeBy(std::function<SxTensorField()> make)
{
    // The worker pool the making uses starts before the field's own store,
    // so that at exit it is stopped only after a field still being made.
    sxGetWorkerThreadCount();
    const std::lock_guard<std::mutex> hold(fieldLock);
    pendingField() = {};
    field() = {};
    try
    {
        pendingField() = std::async(std::launch::async, make);
    }
    catch (const std::system_error&)
    {
        field() = make(); // no thread to be had: made here
    }
}

float getStrokeFieldAngle(const SxTensorField& tensors, int x, int y, int width, int height) noexcept
{
    if (tensors.isEmpty() || width <= 0 || height <= 0)
        return 0.0f;
    const int cx = std::clamp(x, 0, width - 1);
    const int cy = std::clamp(y, 0, height - 1);
    const int fx = std::clamp((int) ((long long) cx * tensors.getWidth() / width), 0, tensors.getWidth() - 1);
    const int fy = std::clamp((int) ((long long) cy * tensors.getHeight() / height), 0, tensors.getHeight() - 1);
    return getTensorAngle(tensors.a(fx, fy), tensors.b(fx, fy), tensors.c(fx, fy));
}

float getTensorAngle(float a, float b, float c) noexcept
{
    // atan2(b, a) is the direction of the tensor applied to the x axis: right
    // for a tensor of one direction, but it collapses towards 0 as that
    // direction nears the vertical, and a blurred field is never of one
    // direction, so strokes would cross every upright form. Half the angle of
    // (a - c, 2b) is the main axis in every direction.
    const float spread = std::sqrt((a - c) * (a - c) + 4.0f * b * b);
    if (!(spread > 0.05f * std::fabs(a + c)))
        return std::atan2(b, a);
    return 0.5f * std::atan2(2.0f * b, a - c);
}
