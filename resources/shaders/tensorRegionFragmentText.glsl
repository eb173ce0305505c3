//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// One wet pass: the paint runs along the flow of the tensor image
// (red, green = 0.5 + 0.5 (cos, sin) of the edge direction, blue coherence),
// HARD_CODED_LENGTH steps each side of DOC_SCALE pixels, shorter where the
// flow has less coherence, so flat parts do not streak. Steps weigh less the further they go,
// the more their colour differs (SIGMA) and when they lie in another colour's
// region, so colours stay in their regions while rims and roughened edges
// soften. Odd passes start half a step on. The painting's alpha holds the
// identifier of the colour painted there (1 where nothing is yet) and is kept.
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
void main()
{
    highp vec2 here = placeOf(vec2(0.0));
    highp vec4 centre = swizzleIn(texture2D(inputImageTexture, here));
    highp vec4 flow = swizzleIn(texture2D(tensorImageTexture, here));
    highp vec2 direction = flow.rg * 2.0 - 1.0;
    highp float l = length(direction);
    direction = l > 1.0e-4 ? direction / l : vec2(1.0, 0.0);
    highp vec2 stepOffset = direction * DOC_SCALE * (0.35 + 0.65 * flow.b);
    highp float rangeSigma = max(SIGMA * 2.5, 1.0e-3);
    highp float reach = float(lineLength) * 0.5 + 0.5;
    highp float shift = filterPass - (filterPass / 2) * 2 == 1 ? 0.5 : 0.0;
    highp vec3 sum = centre.rgb;
    highp float total = 1.0;
    for (int i = 1; i <= lineLength; ++i)
    {
        highp float along = float(i) - shift;
        highp float spatial = exp(-along * along / (2.0 * reach * reach));
        for (int side = 0; side < 2; ++side)
        {
            highp vec4 c = swizzleIn(texture2D(inputImageTexture, placeOf(stepOffset * (side == 0 ? along : -along))));
            highp vec3 d = c.rgb - centre.rgb;
            highp float w = spatial * exp(-dot(d, d) / (2.0 * rangeSigma * rangeSigma))
                            * (abs(c.a - centre.a) < 0.5 / 255.0 ? 1.0 : 0.05);
            sum += c.rgb * w;
            total += w;
        }
    }
    gl_FragColor = swizzleOut(vec4(sum / total, centre.a));
}
