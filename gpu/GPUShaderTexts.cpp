#include "gpu/GPUShaderTexts.h"

#include <charconv>
#include <cmath>

#include "foundation/SxTextScrambler.h"
#include "gpu/GPUShaderKey.h"

juce::String shaderTextOf(const ScrambledShaderText& text)
{
    return juce::String(text.preamble) + unscrambleText(shaderTextKey, juce::String(text.scrambled));
}

juce::String shaderFloatLiteral(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    // Shortest text that reads back as the same float; to_chars ignores the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 3, static_cast<float>(value));
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return juce::String(text);
}
