#pragma once

#include <juce_core/juce_core.h>

#include "gpu/GPUShaderText.h"

// The GLSL of a scrambled text: unscrambled with the GPU key and put behind
// its preambles. Done afresh each time a program is set up from it.
juce::String shaderTextOf(const ScrambledShaderText& text);

// A number as a GLSL float literal ("2.0", "0.125", "-3.5", "1e-07"), the
// same whatever the process locale, for numbers put into shader text.
juce::String shaderFloatLiteral(double value);

// A number as a GLSL float literal of six significant digits at most, no
// trailing zeros ("3.0", "12.7279"), the same whatever the process locale.
juce::String shaderFloatLiteralSixDigits(double value);
