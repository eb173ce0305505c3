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
