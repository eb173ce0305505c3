#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"
#include "image/SxLight.h"
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxMaterial;
class SxPropertySet;
struct SxFloatPlane;

// A set of lights with an ambient colour, and the processor-side renderer
// that turns a height plane into a grey shading map. prepare derives the
// per-light factors, the ambient factors, the gain and the relief scale for an
// image; it runs after any change of lights, ambient light, material or image
// size and before shadeHeightPlane. The shading owns its lights.
class SxShading
{
public:
    // One default light, selected; half-transparent white ambient light.
    SxShading();
    virtual ~SxShading() = default;

    // Copies the settings and makes new lights of the same values (not
    // selected); the prepared ambient factors start at 0 and the gain at 1
    // in a copy, and keep their values in an assigned set.
    SxShading(const SxShading& other);
    SxShading& operator=(const SxShading& other);

    virtual void writeToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // When key holds XML: reads the values (missing ones 0 or false) and
    // replaces the lights by the "lightCount" lights stored under "light%d".
    virtual void readFromPropertySet(const SxPropertySet& set, const juce::String& key);

    void clearLights();
    // Takes light out of the list (the later ones move down) and hands its
    // record to the caller, who destroys it by dropping the result. A light
    // that is not in the list leaves the list as it is and gives null.
    std::unique_ptr<SxLight> removeLight(SxLight* light);

    void prepare(const SxImageRgbaBytes& image, const SxMaterial& material, bool normalise);
    // The pixel lit by the ambient light and every light of type 0 for a unit
    // surface normal (three floats); red, green and blue are changed.
    void lightPixel(SxRgbaPixel& pixel, const float normal[3]) const;
    // Writes the shading of heights (of out's size; null for a flat plane)
    // into out within rect (clipped to out).
    void shadeHeightPlane(SxImageAlphaByte& out, const SxFloatPlane* heights, const SxMaterial& material,
                          SxFloatRect rect) const;

    // The light at index; the last light for an index past the end or below
    // 0; null when there are no lights.
    SxLight* getLight(int index) const noexcept;

    // Sets point to the shadow displacement of light lightIndex for a height
    // minus point's incoming value (callers start from (0, 0)). Low lights
    // throw long shadows, capped at ten times the height. An index naming no
    // light leaves point as it was.
    void getShadowOffset(SxStrokePoint& point, float height, int lightIndex) const;

    // A stored "lightCount" above this is read as this many lights: a damaged
    // file must not make the shading build lights without end.
    static constexpr int maximumStoredLights = 256;

    SxRgbaPixel ambientLight{127, 255, 255, 255};
    float caustic = 0.0f;
    float highlightWidth = 0.25f;
    bool edgeIlliminate = false;
    float reliefStrength = 1.0f;
    float imageScale = 1.0f;
    float imageSize[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    bool illuminateAsTranslucent = false;
    // The relief light's surface colour in place of the image's pixels when
    // useFixedColour is set.
    SxRgbaPixel fixedColour{255, 255, 255, 255};
    bool useFixedColour = false;
    std::uint8_t fixedColourFlags = 1;
    float normalDepth = 0.02f;
    float ambientFactors[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // intensity, red, green, blue
    std::vector<std::unique_ptr<SxLight>> lights;
    float gain = 1.0f;
};
