#pragma once

class SxImageAlphaByte;
class SxImageRgbaBytes;
struct SxFloatPlane;

// The surface the light model lights: specular response, and an optional
// height texture (stretched over the image or tiled) that adds its heights to
// the relief, itself optionally pushed about by a displacement map. The
// material owns none of its planes or textures.
class SxMaterial
{
public:
    SxMaterial() = default;
    virtual ~SxMaterial() = default;

    // Remembers the plane as the displacement map and derives the specular
    // exponent and multiplier and the image scale (max side / 1024 of the
    // plane, 1 without one).
    void prepare(const SxFloatPlane* plane, bool noHeightBoost);

    // The height texture's contribution at an image position (0 without a
    // texture), for an image of imageWidth x imageHeight.
    float sampleHeight(float x, float y, float imageWidth, float imageHeight) const;

    bool noHeightBoost = false;
    float specularWeight = 0.15f;
    float specularSpread = 1.0f;
    float environmentMix = 0.2f; // weight of the environment image in the relief light
    float heightDepth = 0.3f;
    float textureScale = 0.5f;
    float textureOffsetX = 0.0f;
    float textureOffsetY = 0.0f;
    bool tiled = false;
    int unusedCount = 5;
    float displacementStrength = 0.0f;
    const SxFloatPlane* displacementMap = nullptr;
    const SxImageAlphaByte* unusedTexture = nullptr;
    const SxImageAlphaByte* heightTexture = nullptr;
    float imageScale = 1.0f;
    // The relief light's extra looks: a refracted look-up of the sampling
    // image by height times this factor (0 off), and the environment and
    // second images mixed in by their weights.
    float refractionFactor = 0.0f;
    const SxImageRgbaBytes* environmentImage = nullptr;
    float secondImageMix = 0.0f;
    const SxImageRgbaBytes* secondImage = nullptr;
    float specularMultiplier = 0.0f;
    float specularExponent = 0.0f;
};

// Moves a sample position away from (or toward) the map's centre by the map's
// value there times 2.75 times strength, clamped into the map.
void applyDisplacementMap(float& x, float& y, const SxFloatPlane& map, float strength);
