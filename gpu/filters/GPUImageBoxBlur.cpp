/*
 * Writes the GLSL source of a box blur with its tap offsets and weights as literals, so a program
 * fits one radius, spacing and alpha mode. setupBoxBlur stores those values first, because the
 * virtual text methods read them, then builds the same pair of texts for both passes; the
 * direction of a pass comes from the texel offset uniforms. A changed radius or spacing therefore
 * shows only after another setupBoxBlur, while the pass count is read at each draw.
 */
#include "gpu/filters/GPUImageBoxBlur.h"

#include <algorithm>
#include <cmath>

#include "generated/ShaderTexts.h"

namespace
{
// A number as C's "%f" writes it (six decimals), whatever the locale.
juce::String sixDecimals(double value)
{
    // The decimals matter: GLSL ES does not turn an integer literal into a float, so 2 has to
    // appear as 2.000000.
    return juce::String(value, 6);
}
} // namespace

juce::String boxBlurVertexText(float spacing)
{
    const juce::String step = sixDecimals(spacing);
    return "attribute vec4 position; attribute vec2 inputTextureCoordinate; uniform highp float "
           "texelWidthOffset;uniform highp float texelHeightOffset; varying highp vec2 centerTextureCoordinate; "
           "varying highp vec2 texelOffset;"
           " void main(){ gl_Position = position; highp vec2 offset = vec2(texelWidthOffset*"
           + step + ", texelHeightOffset*" + step
           + "); texelOffset = offset; centerTextureCoordinate = inputTextureCoordinate;}";
}

juce::String boxBlurFragmentText(float radius, bool premultiplied)
{
    if (!(radius > 0.0f))
        radius = 0.0f; // no pairs: the centre alone (NaN included)
    const float half = std::min(radius, 12.0f) * 0.5f;
    // A pair covers two texels a side, so the pair count is half the radius rounded up, and the
    // outermost pair gets the fraction left over. Radius 5 gives half 2.5, 3 pairs and a last
    // weight of 1 - (3 - 2.5) = 0.5; radius 12 gives 6 pairs, the last at full weight.
    const int pairs = static_cast<int>(std::ceil(half));
    const float lastWeight = 1.0f - (static_cast<float>(pairs) - half);
    const juce::String last = sixDecimals(lastWeight);
    const juce::String declarations = "uniform sampler2D inputImageTexture; varying highp vec2 "
                                      "centerTextureCoordinate;varying highp vec2 texelOffset;";
    juce::String text = juce::String(precisionPreambleText) + "\n" + swizzlePreambleText;

    if (!premultiplied)
    {
        // Adds up the weights as the taps are written, starting with the centre's half, and ends
        // at the capped radius + 0.5. For radius 5 that is 0.5 + 2 + 2 + 1 = 5.5; for radius 0 the
        // centre x 0.5 is divided by 0.5 and comes back unchanged.
        double total = 0.5;
        text << declarations
             << " void main(){ highp vec4 fragmentColor = texture2D(inputImageTexture, centerTextureCoordinate) * 0.5;";
        for (int i = 0; i < pairs; ++i)
        {
            // At spacing 1, offset 1.5 lies midway between the first and second texel out and 3.5
            // between the third and fourth, so no texel is counted twice.
            const juce::String offset = sixDecimals(2.0f * float(i) + 1.5f);
            const juce::String weight = i < pairs - 1 ? juce::String() : " * " + last;
            text << " fragmentColor += texture2D(inputImageTexture, centerTextureCoordinate + texelOffset * " << offset
                 << ")" << weight << ";\r\n fragmentColor += texture2D(inputImageTexture, centerTextureCoordinate - "
                 << "texelOffset * " << offset << ")" << weight << ";\r\n";
            total += i < pairs - 1 ? 2.0 : 2.0 * lastWeight;
        }
        text << " gl_FragColor = fragmentColor/" << sixDecimals(total) << ";}";
        return text;
    }

    // Alpha-weighted: a tap of alpha 0 adds nothing, and where nothing was
    // added at all the result is transparent black.
    text << "\n" << alphaPreambleText << " precision highp float;\r\n" << declarations << " void main(){\r\n"
         << "highp float tot = 0.0;" << "highp vec4 texelColor; \r\n vec4 texelColor2; \r\n"
         << "highp vec4 centerTexel = deMultiplyAlpha(swizzleIn(texture2D(inputImageTexture, "
            "centerTextureCoordinate)));\r\n tot += centerTexel.a * 0.5;\r\n"
         << " highp vec4 fragmentColor = centerTexel * centerTexel.a * 0.5; \r\n";
    for (int i = 0; i < pairs; ++i)
    {
        const juce::String offset = sixDecimals(2.0f * float(i) + 1.5f);
        text << " texelColor = deMultiplyAlpha(swizzleIn(texture2D(inputImageTexture, centerTextureCoordinate + "
                "texelOffset * "
             << offset << ")));\r\n texelColor2 = deMultiplyAlpha(swizzleIn(texture2D(inputImageTexture, "
                          "centerTextureCoordinate - texelOffset * "
             << offset << ")));\r\n";
        // The total takes the same weight as the colour, fraction included, so that the later
        // division gives a true mean.
        if (i < pairs - 1)
            text << "tot += texelColor.a;\r\n fragmentColor += texelColor * texelColor.a;\r\n"
                 << "tot += texelColor2.a;\r\n fragmentColor += texelColor2 * texelColor2.a;\r\n";
        else
            text << "tot += texelColor.a * " << last << ";\r\n fragmentColor += texelColor * (texelColor.a * " << last
                 << ");\r\n"
                 << "tot += texelColor2.a * " << last << ";\r\n fragmentColor += texelColor2 * (texelColor2.a * "
                 << last << ");\r\n";
    }
    // Dividing by the summed alpha keeps clear texels from darkening the colours near an edge;
    // putting back the centre's alpha leaves the shape's outline unblurred.
    text << "if (tot > 0.0) fragmentColor /= tot;\r\n fragmentColor.a = centerTexel.a;"
         << " gl_FragColor = swizzleOut(preMultiplyAlpha(fragmentColor));\r\n" << "}";
    return text;
}

bool GPUImageBoxBlur::setupBoxBlur(float radiusValue, float spacingValue, int passesValue, bool premultipliedValue)
{
    radius = radiusValue;
    spacing = spacingValue;
    passes = passesValue;
    premultiplied = premultipliedValue;
    const juce::String vertex = vertexShaderText(), fragment = fragmentShaderText();
    return initWithShaderPair(vertex, fragment, vertex, fragment);
}

juce::String GPUImageBoxBlur::vertexShaderText() const
{
    return boxBlurVertexText(spacing);
}

juce::String GPUImageBoxBlur::fragmentShaderText() const
{
    return boxBlurFragmentText(radius, premultiplied);
}

bool GPUImageBoxBlur::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture)
{
    return renderRounds(vertices, textureCoordinates, texture, passes);
}
