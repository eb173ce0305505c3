//! fragment swizzle scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// Line integral along the tensor image on unit 3 ("tensors": red, green =
// 0.5 + 0.5 (cos, sin) of the edge direction): every pass a pixel becomes the
// mean of itself and HARD_CODED_LENGTH steps of Scale pixels each way along
// the field, step i weighted exp(-i^2 / (2 SIGMA^2)) (1 for SIGMA 0); the
// first step of each way is shortened to (0.5 + 0.5 h /  289) of a step, h a
// hash of the pixel, pass and seed, so lines do not band. The tensor tile
// (tensorWidth x tensorHeight) starts at tensorOrigin of the tensor image,
// which is the image scaled by tensorRatio on each axis.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D tensors;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float tensorWidth;
uniform highp float tensorHeight;
uniform highp vec2 tensorRatio;
uniform highp vec2 tensorOrigin;
uniform highp float SIGMA;
uniform highp float Scale;
uniform highp float seed;
uniform int filterPass;
#include "pieces/pixelHash.glsl"
#include "pieces/tilePixel.glsl"
const int steps = int(HARD_CODED_LENGTH);
highp vec2 flowAt(highp vec2 imagePosition, highp vec2 previous)
{
    highp vec2 uv = (imagePosition * tensorRatio - tensorOrigin) / vec2(tensorWidth, tensorHeight);
    highp vec2 d = swizzleIn(texture2D(tensors, uv)).rg * 2.0 - 1.0;
    highp float l = length(d);
    d = l > 1.0e-4 ? d / l : previous;
    return dot(d, previous) < 0.0 ? -d : d;
}
void main()
{
    highp vec2 texel = vec2(texelWidth, texelHeight);
    highp vec2 local = tilePixel(textureCoordinate);
    highp vec2 start = tileOrigin + local + 0.5;
    highp float h = pixelHash(tileOrigin + local, float(filterPass), floor(seed));
    highp vec4 sum = texture2D(inputImageTexture, (local + 0.5) * texel);
    highp float total = 1.0;
    highp vec2 first = flowAt(start, vec2(1.0, 0.0));
    // Both ways at once; w = exp(-i^2 a) kept by two products a step.
    highp float a = SIGMA > 0.0 ? 1.0 / (2.0 * SIGMA * SIGMA) : 0.0;
    highp float w = 1.0;
    highp float ratio = exp(-a);
    highp float ratioStep = exp(-2.0 * a);
    highp vec2 qa = start;
    highp vec2  qb = start;
    highp vec2 da = first;
    highp vec2 db = -first;
    for (int i = 1; i <= steps; ++i)
    {
        w *= ratio;
        ratio *= ratioStep;
        highp float stepLength = Scale * (i == 1 ? 0.5 + 0.5 * h /  289.0 : 1.0);
        da = flowAt(qa, da);
        db = flowAt( qb, db);
        qa += da * stepLength;
        qb += db * stepLength;
        sum += w * (texture2D(inputImageTexture, (  qa - tileOrigin) * texel) +
                    texture2D(inputImageTexture, (qb - tileOrigin) * texel));
        total += 2.0 * w;
    }
    gl_FragColor = sum / total;
}
