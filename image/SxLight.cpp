/*
 * Computes a light's unit direction from its angles, and saves or restores its settings as a
 * nested property set. Only settings are stored: the direction is worked out again after a load,
 * and the colour factors are neither written nor read here. Code that changes azimuth, elevation
 * or a modifier directly has to call updateDirection afterwards, or direction keeps its old value.
 */
#include "image/SxLight.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxPropertySet.h"

namespace
{
constexpr double pi = 3.14159265358979323846;

// The cast drops the fraction before the clamp, so 254.9 gives 254, -3.0 gives 0 and 300.0 gives
// 255.
std::uint8_t channelByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

void writeColour(SxPropertySet& set, const juce::String& key, SxRgbaPixel colour)
{
    set.setFloatValue(key + ".red", colour.red);
    set.setFloatValue(key + ".green", colour.green);
    set.setFloatValue(key + ".blue", colour.blue);
    set.setFloatValue(key + ".alpha", colour.alpha);
}

// The key suffixes must match those of writeColour. A missing channel reads as 0, so a colour
// absent from the set comes back as transparent black.
SxRgbaPixel readColour(const SxPropertySet& set, const juce::String& key)
{
    return SxRgbaPixel::fromArgb(channelByte(set.getDoubleValue(key + ".alpha")),
                                 channelByte(set.getDoubleValue(key + ".red")),
                                 channelByte(set.getDoubleValue(key + ".green")),
                                 channelByte(set.getDoubleValue(key + ".blue")));
}

float readFloat(const SxPropertySet& set, const char* key, double fallback = 0.0)
{
    return static_cast<float>(set.getDoubleValue(key, fallback));
}
} // namespace

SxLight::SxLight()
{
    updateDirection();
}

SxLight::SxLight(float azimuthFraction, float elevationFraction, SxRgbaPixel colour)
    : azimuth(azimuthFraction), elevation(elevationFraction), lightColor(colour)
{
    updateDirection();
}

SxLight SxLight::fromDegrees(float angleDegrees, float elevationDegrees, SxRgbaPixel colour)
{
    // An angle of 90 is azimuth 0, along the positive x axis. With an elevation of 90 as well the
    // fraction is 0.25, which updateDirection turns into 22.5 degrees above the horizon when the
    // modifiers are 0 and 1.
    return SxLight((angleDegrees - 90.0f) / 360.0f, elevationDegrees / 360.0f, colour);
}

void SxLight::updateDirection()
{
    const double lower = lightElevationLowerModifier, upper = lightElevationUpperModifier;
    // The modifiers rescale elevation first, then 1 stands for a quarter turn. The default light
    // has e = 45 and a = -135 degrees, which gives the direction (-0.5, -0.5, 0.707).
    const double e = (lower + (upper - lower) * elevation) * pi / 2.0;
    const double a = static_cast<double>(azimuth) * 2.0 * pi;
    double v[3] = {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        direction[i] = static_cast<float>(length > 0.0 ? v[i] / length : v[i]);
}

void SxLight::writeToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet values;
    values.setIntValue("lightType", lightType);
    values.setFloatValue("lightDirection.azimuth", azimuth);
    values.setFloatValue("lightDirection.elevation", elevation);
    writeColour(values, "lightColor", lightColor);
    values.setFloatValue("lightStrength", lightStrength);
    writeColour(values, "shadowColor", shadowColor);
    values.setFloatValue("shadowStrength", shadowStrength);
    values.setFloatValue("shadowHeight", shadowHeight);
    values.setFloatValue("shadowRadius", shadowRadius);
    values.setFloatValue("featherDistance", featherDistance);
    values.setIntValue("selected", selected ? 1 : 0);
    values.setFloatValue("lightElevationLowerModifier", lightElevationLowerModifier);
    values.setFloatValue("lightElevationUpperModifier", lightElevationUpperModifier);
    set.setPropertySetValue(key, values);
}

void SxLight::readFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    const auto xml = set.getXmlValue(key);
    if (xml == nullptr)
        return;
    SxPropertySet values;
    values.restoreFromXml(*xml);
    lightType = values.getIntValue("lightType");
    azimuth = readFloat(values, "lightDirection.azimuth");
    elevation = readFloat(values, "lightDirection.elevation");
    lightColor = readColour(values, "lightColor");
    lightStrength = readFloat(values, "lightStrength");
    shadowColor = readColour(values, "shadowColor");
    shadowStrength = readFloat(values, "shadowStrength");
    shadowHeight = readFloat(values, "shadowHeight");
    shadowRadius = readFloat(values, "shadowRadius");
    featherDistance = readFloat(values, "featherDistance");
    selected = values.getIntValue("selected") != 0;
    lightElevationLowerModifier = readFloat(values, "lightElevationLowerModifier");
    // With a fallback of 0 and a lower modifier of 0 the range would shrink to nothing, and the
    // light would lie on the horizon whatever its elevation.
    lightElevationUpperModifier = readFloat(values, "lightElevationUpperModifier", 1.0);
    updateDirection();
}
