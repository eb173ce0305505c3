#include "gpu/GPUShaderTexts.h"

#include <charconv>
#include <cmath>

#include "foundation/SxTextScrambler.h"
#include "gpu/GPUShaderKey.h"

juce::String shaderTextOf(const ScrambledShaderText& text)
{
    return juce::String(text.preamble) + unscrambleText(shaderTextKey, juce::String(text.scrambled));
}

namespace
{
// GLSL reads a number without a point or exponent as an int: ".0" makes it a float.
juce::String withFloatMark(std::string text)
{
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return juce::String(text);
}
} // namespace

juce::String shaderFloatLiteral(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    // Shortest text that reads back as the same float; to_chars ignores the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 3, static_cast<float>(value));
    return withFloatMark(std::string(buffer, result.ptr));
}

juce::String shaderFloatLiteralSixDigits(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    // As printf's %.6g (trailing zeros dropped), but never in the locale's form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 3, value, std::chars_format::general, 6);
    return withFloatMark(std::string(buffer, result.ptr));
}
