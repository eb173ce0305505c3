/*
 * Converts points between a free quadrilateral and an output rectangle. update() measures the
 * corners in a frame laid along the top side and caches coefficients for mapToOutput, while
 * mapFromOutput and contains read the corners directly. After setCorner the two directions
 * therefore disagree until update() runs. outputSize is read at mapping time, so changing it needs
 * no update.
 */
#include "foundation/SxQuadTransform.h"

#include <cmath>

namespace
{
SxStrokePoint zeroPoint()
{
    return SxStrokePoint(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

// The coefficients stay 0, so mapToOutput sends finite points to (0, 0) until update() has run.
SxQuadTransform::SxQuadTransform()
    : corners{zeroPoint(), zeroPoint(), zeroPoint(), zeroPoint()},
      edgeCorner1(zeroPoint()),
      edgeCorner3(zeroPoint()),
      mapOrigin(zeroPoint()),
      outputSize(1.0f, 1.0f)
{
}

SxQuadTransform::SxQuadTransform(const SxStrokePoint& c0, const SxStrokePoint& c1, const SxStrokePoint& c2,
                                 const SxStrokePoint& c3)
    : corners{c0, c1, c2, c3},
      edgeCorner1(zeroPoint()),
      edgeCorner3(zeroPoint()),
      mapOrigin(zeroPoint()),
      outputSize(1.0f, 1.0f)
{
    // Inside a constructor this virtual call runs this class's update(), not an override.
    update();
}

// Corner 2 must differ from corner 0, and corners 1 and 3 must lie off the line through them:
// length, h1 and n are divisors.
void SxQuadTransform::update()
{
    const SxStrokePoint& c0 = corners[0];
    mapOrigin = c0;
    const float dx = corners[2].x - c0.x;
    const float dy = corners[2].y - c0.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    mapInvWidth = 1.0f / length;
    mapAxisX = dx * mapInvWidth;
    mapAxisY = dy * mapInvWidth;

    // Corners 1 and 3 along the top side and across it, in top-side lengths.
    const auto edgeFrame = [&](const SxStrokePoint& p) {
        const double ex = static_cast<double>(dx) / length;
        const double ey = static_cast<double>(dy) / length;
        const double px = static_cast<double>(p.x) - c0.x;
        const double py = static_cast<double>(p.y) - c0.y;
        return SxStrokePoint(static_cast<float>((px * ex + py * ey) / length),
                             static_cast<float>((ex * py - ey * px) / length));
    };
    edgeCorner1 = edgeFrame(corners[1]);
    edgeCorner3 = edgeFrame(corners[3]);
    const float g1 = edgeCorner1.x, h1 = edgeCorner1.y;
    const float g3 = edgeCorner3.x, h3 = edgeCorner3.y;

    invAcross1 = 1.0f / h1;
    // Ratio of the distances of corners 3 and 1 from the top line. Corners (0,0), (0,2), (4,0),
    // (6,2) give h1 = h3 = 0.5, so n = 1, k1Numerator = 1.5, k1 = 0.5 and k2 = 0.
    const float n = h3 * invAcross1;
    k0 = -g1;
    k1Numerator = g3 - g1 * n;
    nMinusOne = static_cast<float>(static_cast<double>(n) - 1.0);
    k1 = static_cast<float>((static_cast<double>(k1Numerator) - 1.0) / n);
    k2 = nMinusOne;
    mapVScale = invAcross1 * mapInvWidth;
}

SxStrokePoint SxQuadTransform::getCentre() const
{
    SxStrokePoint centre = corners[0];
    centre.x = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) * 0.25f;
    centre.y = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) * 0.25f;
    return centre;
}

SxStrokePoint SxQuadTransform::getCorner(int index) const
{
    return index >= 0 && index < 4 ? corners[index] : SxStrokePoint(0.0f, 0.0f);
}

void SxQuadTransform::setCorner(int index, const SxStrokePoint& point)
{
    if (index >= 0 && index < 4)
        corners[index] = point;
}

void SxQuadTransform::mapToOutput(float& x, float& y) const
{
    const float dx = x - mapOrigin.x;
    const float dy = y - mapOrigin.y;
    const float u = (mapAxisX * dx + mapAxisY * dy) * mapInvWidth;
    const float v = (mapAxisX * dy - mapAxisY * dx) * mapVScale;
    // Shears corner 1 onto w = 0. With the example corners of update(), (3, 2) has u = 0.75, v = 1
    // and w = 0.75, so unitU = 0.75 / 1.5 = 0.5 and unitV = 1.
    const float w = u + k0 * v;
    const float unitU = static_cast<float>(static_cast<double>(w) / (k1 * v + 1.0f));
    const float unitV = static_cast<float>(static_cast<double>(v) / (w * k2 + 1.0f));
    x = static_cast<float>(static_cast<double>(unitU) * outputSize.x);
    y = static_cast<float>(static_cast<double>(unitV) * outputSize.y);
}

void SxQuadTransform::mapFromOutput(float& x, float& y) const
{
    const float u = x / outputSize.x;
    const float v = y / outputSize.y;
    const auto lerp = [](float a, float b, float t) { return (b - a) * t + a; };
    // v walks down the left and right sides, then u crosses between the two points found. u and v
    // must be computed first, since x is overwritten here.
    x = lerp(lerp(corners[0].x, corners[1].x, v), lerp(corners[2].x, corners[3].x, v), u);
    y = lerp(lerp(corners[0].y, corners[1].y, v), lerp(corners[2].y, corners[3].y, v), u);
}

bool SxQuadTransform::contains(const SxStrokePoint& p) const
{
    return corners[0].x <= p.x && p.x <= corners[2].x && corners[0].y <= p.y && p.y <= corners[3].y;
}
