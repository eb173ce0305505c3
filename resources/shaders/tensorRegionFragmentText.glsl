//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// One wet pass: the paint runs along the flow of the tensor image
// (red, green = 0.5 + 0.5 (cos, sin) of the edge direction, blue coherence),
// HARD_CODED_LENGTH steps of DOC_SCALE pixels each side. Steps weigh less the
// further they go, the more their colour differs (SIGMA) and when they lie
// in another colour's region, so colours stay in their regions while rims
// and roughened edges soften. Odd passes start half a step on.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform sampler2D regionTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float DOC_SCALE;
uniform highp float SIGMA;
uniform int filterPass;
const int lineLength = int(HARD_CODED_LENGTH);
highp vec2 flowAt(highp vec2 p, highp vec2 previous)
{
    highp vec2 d = swizzleIn(texture2D(tensorImageTexture, p)).rg * 2.0 - 1.0;
    highp float l = length(d);
    d = l > 1.0e-4 ? d / l : previous;
    return dot(d, previous) < 0.0 ? -d : d;
}
void main()
{
    highp vec4 centre = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp float id = swizzleIn(texture2D(regionTexture, textureCoordinate)).g;
    highp float coherence = swizzleIn(texture2D(tensorImageTexture, textureCoordinate)).b;
    highp vec2 stepSize = vec2(texelWidth, texelHeight) * DOC_SCALE * (0.5 + 0.5 * coherence);
    highp float rangeSigma = max(SIGMA * 4.0, 1.0e-3);
    highp float reach = float(lineLength) * 0.5 + 0.5;
    highp float shift = filterPass - (filterPass / 2) * 2 == 1 ? 0.5 : 0.0;
    highp vec4 sum = centre;
    highp float total = 1.0;
    highp vec2 start = flowAt(textureCoordinate, vec2(1.0, 0.0));
    for (int side = 0; side < 2; ++side)
    {
        highp vec2 direction = side == 0 ? start : -start;
        highp vec2 p = textureCoordinate + direction * stepSize * shift;
        for (int i = 1; i <= lineLength; ++i)
        {
            direction = flowAt(p, direction);
            p += direction * stepSize;
            highp vec4 c = swizzleIn(texture2D(inputImageTexture, p));
            highp float sameRegion = abs(swizzleIn(texture2D(regionTexture, p)).g - id) < 0.5 / 255.0 ? 1.0 : 0.15;
            highp vec3 d = c.rgb - centre.rgb;
            highp float w = exp(-float(i * i) / (2.0 * reach * reach)) * exp(-dot(d, d) / (2.0 * rangeSigma * rangeSigma))
                            * sameRegion;
            sum += c * w;
            total += w;
        }
    }
    gl_FragColor = swizzleOut(sum / total);
}
