#include "layers/StrokeTensorField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
SxTensorField& field()
{
    static SxTensorField instance;
    return instance;
}
} // namespace

const SxTensorField& getStrokeTensorField() noexcept
{
    return field();
}

void setStrokeTensorField(SxTensorField newField)
{
    field() = std::move(newField);
}

float getStrokeFieldAngle(const SxTensorField& tensors, int x, int y, int width, int height) noexcept
{
    if (tensors.isEmpty() || width <= 0 || height <= 0)
        return 0.0f;
    const int cx = std::clamp(x, 0, width - 1);
    const int cy = std::clamp(y, 0, height - 1);
    const int fx = std::clamp((int) ((long long) cx * tensors.getWidth() / width), 0, tensors.getWidth() - 1);
    const int fy = std::clamp((int) ((long long) cy * tensors.getHeight() / height), 0, tensors.getHeight() - 1);
    return std::atan2(tensors.b(fx, fy), tensors.a(fx, fy));
}
