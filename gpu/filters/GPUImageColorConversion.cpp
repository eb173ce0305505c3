/*
 * Each init passes its own fragment text to initWithFragmentShader; the two Lab texts go through
 * shaderTextOf first, the plain copy directly.
 */
#include "gpu/filters/GPUImageColorConversion.h"

#include "generated/ShaderTexts.h"
#include "gpu/GPUShaderTexts.h"

void GPUImageColorConversion::init()
{
    initWithFragmentShader(colorConversionFragmentText);
}

void GPUImageRGBToLabColorConversion::init()
{
    initWithFragmentShader(shaderTextOf(rgbToLabFragmentText));
}

void GPUImageLabToRGBColorConversion::init()
{
    initWithFragmentShader(shaderTextOf(labToRgbFragmentText));
}
