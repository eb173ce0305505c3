//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// One wet pass: the paint runs along the flow of the tensor image
// (red, green = 0.5 + 0.5 (cos, sin) of the edge direction, blue coherence),
// HARD_CODED_LENGTH steps each side of DOC_SCALE pixels times the
// coherence, so flat parts stay still. Steps weigh less the further they go,
// the more their colour differs (SIGMA) and when they lie in another colour's
// region, so colours stay in their regions while rims and roughened edges
// soften. Odd passes start half a step on.
//
// The  walk is kept in pixels from the pixel's centre and every sample is
//  taken a quarter of a 256th of a pixel past a 256th, so that linear
// sampling weighs the texels alike in every tile, whatever its origin.
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform sampler2D regionTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float DOC_SCALE;
uniform highp float SIGMA;
uniform int filterPass;
const int lineLength = int(HARD_CODED_LENGTH);
highp vec2 placeOf(highp vec2 offset)
{
    return (gl_FragCoord.xy + (floor(offset *  256.0) + 0.25) / 256.0) * vec2(texelWidth, texelHeight);
}
highp vec2 flowAt(highp vec2 place, highp vec2 previous)
{
    highp vec2 d = swizzleIn(texture2D(tensorImageTexture, place)).rg * 2.0 - 1.0;
    highp float l = length(d);
    d = l > 1.0e-4 ? d / l : previous;
    return dot(d, previous) < 0.0 ? -d : d;
}
void main()
{
    highp vec2 here = placeOf(vec2(0.0));
    highp vec4 centre = swizzleIn(texture2D(inputImageTexture, here));
    highp float id = swizzleIn(texture2D(regionTexture, here)).g;
    highp float stepLength = DOC_SCALE * swizzleIn(texture2D(tensorImageTexture, here)).b;
    highp float rangeSigma = max(SIGMA * 2.5, 1.0e-3);
    highp float reach = float(lineLength) * 0.5 + 0.5;
    highp float shift = filterPass - (filterPass / 2) * 2 == 1 ? 0.5 : 0.0;
    highp vec4 sum = centre;
    highp float total = 1.0;
    highp vec2 start = flowAt(here, vec2(1.0, 0.0));
    for (int side = 0; side < 2; ++side)
    {
        highp vec2 direction = side == 0 ? start : -start;
        highp vec2 offset = direction * stepLength * shift;
        for (int i = 1; i <= lineLength; ++i)
        {
            direction = flowAt(placeOf(offset), direction);
            offset += direction * stepLength;
            highp vec2 place = placeOf(offset);
            highp vec4 c = swizzleIn(texture2D(inputImageTexture, place));
            highp float sameRegion = abs(swizzleIn(texture2D(regionTexture, place)).g - id) < 0.5 / 255.0 ? 1.0 : 0.05;
            highp vec3 d = c.rgb - centre.rgb;
            highp float w = exp(-float(i * i) / (2.0 * reach * reach)) * exp(-dot(d, d) / (2.0 * rangeSigma * rangeSigma))
                            * sameRegion;
            sum += c * w;
            total += w;
        }
    }
    gl_FragColor = swizzleOut(sum / total);
}
