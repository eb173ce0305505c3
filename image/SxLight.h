#pragma once

#include <juce_core/juce_core.h>

#include "image/SxRgbaPixel.h"

class SxPropertySet;

// One directional light of the light model: where it comes from (azimuth as a
// fraction of a full turn, elevation 0 at the horizon to 1 overhead, the
// elevation range narrowed by the two modifiers), its colour and strength, and
// the shadow it casts. The unit direction vector is derived from azimuth and
// elevation by every constructor and by readFromPropertySet.
//
// Lights are saved as the XML text of a nested property set under one key.
class SxLight
{
public:
    // Azimuth -0.375, elevation 0.5, half-transparent white, strength 0.5.
    SxLight();
    // Azimuth (fraction of a turn) and elevation (0..1) as given.
    SxLight(float azimuth, float elevation, SxRgbaPixel colour);
    virtual ~SxLight() = default;

    // A light given in degrees: azimuth = (angle - 90) / 360 and elevation =
    // elevationDegrees / 360 (so 90 degrees of "elevation" is a quarter of the
    // range). The sprite renderers place their light this way.
    static SxLight fromDegrees(float angleDegrees, float elevationDegrees, SxRgbaPixel colour);

    virtual void writeToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // Reads every key when key holds XML (missing keys 0, the upper elevation
    // modifier 1); nothing happens otherwise.
    virtual void readFromPropertySet(const SxPropertySet& set, const juce::String& key);

    // Recomputes direction from azimuth, elevation and the modifiers.
    void updateDirection();

    int lightType = 0;
    float azimuth = -0.375f;
    float elevation = 0.5f;
    SxRgbaPixel lightColor{127, 255, 255, 255};
    float lightStrength = 0.5f;
    SxRgbaPixel shadowColor{255, 0, 0, 0};
    float shadowStrength = 0.6f;
    float shadowHeight = 10.0f;
    float shadowRadius = 10.0f;
    float featherDistance = 0.375f;
    float direction[3] = {0.0f, 0.0f, 1.0f};
    float colorFactors[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // intensity, red, green, blue (SxShading::prepare)
    bool selected = false;
    float lightElevationLowerModifier = 0.0f;
    float lightElevationUpperModifier = 1.0f;
};
