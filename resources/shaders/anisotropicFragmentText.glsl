//! fragment swizzle with=anisotropicVertexText tokens=HARD_CODED_LENGTH
// One direction of the streamline smoothing: from each pixel, walk the
// direction field and average the source colours met, for up to gauss_prec x
// |(u, v)| x the source's alpha steps; a totalPasses-th of that mean is added
// to the sum of the passes before.
precision highp float;
precision highp int;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform sampler2D srcImageTexture;
uniform sampler2D maskImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float gauss_prec;
uniform int totalPasses;
varying vec2 textureCoordinate;
#define walkedImageTexture srcImageTexture
vec2 turned(in vec2 uv) { return uv; }
#include "pieces/streamlineWalk.glsl"
void main()
{
    vec4 inputPixel = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec2 uv = directionAt(textureCoordinate);
    float n = sqrt(0.000001 + uv.x * uv.x + uv.y * uv.y);
    float maskStrength = swizzleIn(texture2D(srcImageTexture, textureCoordinate)).a;
    float length = max(gauss_prec * n * maskStrength, 1.0);
    vec3 mean = streamlineMean(textureCoordinate, length);
    gl_FragColor = swizzleOut(inputPixel) + swizzleOut(vec4(mean / float(totalPasses), 1.0));
}
