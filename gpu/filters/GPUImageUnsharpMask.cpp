/*
 * Builds the unsharp mask as a graph of two filters and loads its strengths. Both setups call
 * buildMembers first and set their uniforms after it, because the uniforms belong to the sharpen
 * filter just created there. The one-strength and per-channel forms differ only in the shader
 * text, the program name and the uniforms they fill.
 */
#include "gpu/filters/GPUImageUnsharpMask.h"

#include "generated/ShaderTexts.h"
#include "gpu/GPUImageTwoInputFilter.h"
#include "gpu/filters/GPUImageGaussianBlur.h"

void GPUImageUnsharpMaskFilter::buildMembers(float radiusValue, const juce::String& text, const juce::String& name)
{
    // A second setup drops the earlier members first, so the group does not keep two chains.
    if (!filters.empty())
        disposeFilters();
    if (outputTexture == 0)
        createOutputTexture();
    radius = radiusValue;

    blur = new GPUImageGaussianBlur;
    if (groupName.isNotEmpty())
        blur->groupName = groupName + "GPUImageGaussianBlur";
    blur->setRadius(radiusValue, 2, false);
    addFilter(blur);

    sharpen = new GPUImageTwoInputFilter;
    sharpen->useProgramCache = true;
    sharpen->programName = name;
    sharpen->initWithFragmentShader(text);
    addFilter(sharpen);

    // The blurred picture is the second input of the sharpen filter; index 0 is left for the
    // group's own source.
    blur->addTargetAtIndex(sharpen, 1);
    ignoredEntryFilter = sharpen;
    entryFilters = {blur, sharpen};
    exitFilter = sharpen;
}

void GPUImageUnsharpMaskFilter::setupSharpen(float radiusValue, float intensityValue)
{
    buildMembers(radiusValue, unsharpMaskFragmentText, "UnsharpMaskFilter");
    intensity = intensityValue;
    sharpen->setFloatUniform(intensityValue, "intensity");
}

void GPUImageUnsharpMaskChannelFilter::setupSharpen(float radiusValue, float intensityValue)
{
    setupSharpen(radiusValue, intensityValue, intensityValue, intensityValue);
}

void GPUImageUnsharpMaskChannelFilter::setupSharpen(float radiusValue, float red, float green, float blue)
{
    buildMembers(radiusValue, unsharpMaskChannelFragmentText, "UnsharpMaskChannelFilter");
    sharpen->setFloatUniform(red, "intensityRed");
    sharpen->setFloatUniform(green, "intensityGreen");
    sharpen->setFloatUniform(blue, "intensityBlue");
}
