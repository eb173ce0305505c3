/*
 * Derives lighting parameters from the material's settings and turns an image position into a
 * small height contribution. prepare stores the map pointer and the scale that tiled sampling
 * divides by, so it must run again when the plane changes, and the plane must outlive later
 * sampleHeight calls. sampleHeight optionally displaces the position, maps it to texel
 * coordinates, then scales the sampled value.
 */
#include "image/SxMaterial.h"

#include <algorithm>
#include <cmath>

#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"

void SxMaterial::prepare(const SxFloatPlane* plane, bool flag)
{
    noHeightBoost = flag;
    // Squaring makes the exponent fall quickly with spread: 0 gives 7 * 7 = 49, 1 gives 0.5 * 0.5
    // = 0.25.
    const float exponentBase = 10.0f * (0.9f - (specularSpread * 0.65f + 0.2f));
    specularExponent = exponentBase * exponentBase;
    specularMultiplier = (1.0f - 0.75f * specularSpread) * 2.0f + 1.0f;
    displacementMap = plane;
    imageScale = plane != nullptr ? static_cast<float>(std::max(plane->width, plane->height)) / 1024.0f : 1.0f;
}

float SxMaterial::sampleHeight(float x, float y, float imageWidth, float imageHeight) const
{
    if (heightTexture == nullptr || heightTexture->getWidth() <= 0 || heightTexture->getHeight() <= 0)
        return 0.0f;
    // x and y are by-value parameters, so the shift moves only this look-up and not the caller's
    // position.
    if (displacementStrength != 0.0f && displacementMap != nullptr)
        applyDisplacementMap(x, y, *displacementMap, displacementStrength);

    const float textureWidth = static_cast<float>(heightTexture->getWidth());
    const float textureHeight = static_cast<float>(heightTexture->getHeight());
    float u, v;
    if (tiled)
    {
        // With offset 0, textureScale 0.5, imageScale 2 and a 256-wide texture, x = 300 gives 300,
        // which wraps to 44.
        u = std::fmod((x + textureOffsetX) / textureScale / imageScale, textureWidth);
        v = std::fmod((y + textureOffsetY) / textureScale / imageScale, textureHeight);
    }
    else
    {
        u = imageWidth > 0.0f ? textureWidth / imageWidth * x : 0.0f;
        v = imageHeight > 0.0f ? textureHeight / imageHeight * y : 0.0f;
    }
    // A scale of 0 gives no number; such a position reads the first texel.
    u = std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, textureWidth);
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, textureHeight);

    const float t = heightTexture->samplePixel(u, v, 1);
    const float boost = noHeightBoost ? 1.0f : 1.35f;
    return boost * 0.03f * t * heightDepth * 0.1f;
}

void applyDisplacementMap(float& x, float& y, const SxFloatPlane& map, float strength)
{
    if (map.data == nullptr || map.width <= 0 || map.height <= 0)
        return;
    const int mx = std::clamp(static_cast<int>(x), 0, map.width - 1);
    const int my = std::clamp(static_cast<int>(y), 0, map.height - 1);
    const float g = map.getValue(mx, my);
    const float cx = static_cast<float>(map.width) / 2.0f, cy = static_cast<float>(map.height) / 2.0f;
    // The offset is relative to the half-width, so the shift is in pixels: width 100, x = 75, g =
    // 0.5 and strength 0.4 move x by 0.275 to 74.725.
    const float nx = x - (x - cx) / cx * g * 2.75f * strength;
    const float ny = y - (y - cy) / cy * g * 2.75f * strength;
    x = std::clamp(nx, 0.0f, static_cast<float>(map.width - 1));
    y = std::clamp(ny, 0.0f, static_cast<float>(map.height - 1));
}
