/*
 * Builds a picture from turned and scaled cut-outs of a brush sheet, in two passes that share a
 * height plane. stampDab blends a dab into the target and mixes its relief into the plane, so
 * later calls lie on top of earlier ones. lightWithHeight then turns differences in that plane
 * into brightness, so it belongs after the last dab.
 */
#include "resources/generator/DabCompositor.h"

#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <cmath>

namespace velumbra::resgen
{

void stampDab(GenRaster& target, GenPlane& height, const GenRaster& sheet, const DabPlacement& dab)
{
    const float c = std::cos(dab.angle), s = std::sin(dab.angle);
    const float hw = dab.width * 0.5f, hh = dab.height * 0.5f;
    // Half extents of the turned rectangle's bounding box: a 100 by 20 dab at a quarter turn gives
    // ex = 10 and ey = 50.
    const float ex = std::fabs(c) * hw + std::fabs(s) * hh, ey = std::fabs(s) * hw + std::fabs(c) * hh;
    const int x0 = std::max(0, static_cast<int>(std::floor(dab.centreX - ex)));
    const int x1 = std::min(target.width() - 1, static_cast<int>(std::ceil(dab.centreX + ex)));
    const int y0 = std::max(0, static_cast<int>(std::floor(dab.centreY - ey)));
    const int y1 = std::min(target.height() - 1, static_cast<int>(std::ceil(dab.centreY + ey)));
    const float sx = static_cast<float>(dab.frame.getWidth()) / dab.width;
    const float sy = static_cast<float>(dab.frame.getHeight()) / dab.height;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - dab.centreX, dy = static_cast<float>(y) + 0.5f - dab.centreY;
            // Turns the pixel centre back by the dab's angle and scales it to frame pixels, so
            // each target pixel is visited once and enlarged dabs leave no holes.
            const float u = (c * dx + s * dy + hw) * sx, v = (-s * dx + c * dy + hh) * sy;
            if (u < 0 || v < 0 || u >= static_cast<float>(dab.frame.getWidth()) || v >= static_cast<float>(dab.frame.getHeight()))
                continue;
            const float px = static_cast<float>(dab.frame.getX()) + u - 0.5f, py = static_cast<float>(dab.frame.getY()) + v - 0.5f;
            const float a = sheet.a.sample(px, py);
            if (a <= 0.002f)
                continue;
            const float tex = sheet.r.sample(px, py);
            // At strength 0.5 the factor runs from 0.775 (texture 0) to 1 (texture 1).
            const float shade = 1.0f - dab.textureStrength + dab.textureStrength * (0.55f + 0.45f * std::min(1.0f, tex));
            // Sheet alpha of 0.625 or more covers fully.
            const float cov = std::min(1.0f, a * 1.6f);
            target.blendOver(x, y, cov, dab.red * shade, dab.green * shade, dab.blue * shade);
            // Mixing, not adding, keeps stacked dabs from piling up relief.
            height.at(x, y) = height.at(x, y) * (1.0f - cov) + a * cov;
        }
}

void lightWithHeight(GenRaster& target, const GenPlane& height, float strength)
{
    const int w = target.width(), h = target.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            auto hv = [&](int px, int py) {
                px = std::clamp(px, 0, w - 1);
                py = std::clamp(py, 0, h - 1);
                return height.at(px, py);
            };
            // Light from the upper left: slopes facing it brighten.
            const float slope = (hv(x - 1, y - 1) + hv(x - 1, y) + hv(x, y - 1)) - (hv(x + 1, y + 1) + hv(x + 1, y) + hv(x, y + 1));
            const float k = std::clamp(1.0f - strength * slope, 0.3f, 1.7f);
            // Brightening moves towards white and darkening scales down: with k = 1.5, 0.5 becomes
            // 0.7. Level ground gives k = 1 and leaves the colour unchanged.
            auto light = [k](float v) {
                return k >= 1.0f ? v + (1.0f - v) * (k - 1.0f) * 0.8f : v * k;
            };
            target.r.at(x, y) = clamp01(light(target.r.at(x, y)));
            target.g.at(x, y) = clamp01(light(target.g.at(x, y)));
            target.b.at(x, y) = clamp01(light(target.b.at(x, y)));
        }
}

} // namespace velumbra::resgen
