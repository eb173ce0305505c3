//! fragment swizzle with=anisotropicSinglePassVertexText tokens=HARD_CODED_LENGTH
// Streamline smoothing in one pass: the direction field turned by startAngle,
// the input both the colours averaged and (in alpha) the strength of the walk.
precision highp float;
precision highp int;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float gauss_prec;
uniform highp float startAngle;
varying vec2 textureCoordinate;
#define walkedImageTexture inputImageTexture
// The row vector times the matrix of columns (cos, sin) and (-sin, cos).
vec2 turned(in vec2 uv) { return uv * mat2(cos(startAngle), sin(startAngle), -sin(startAngle), cos(startAngle)); }
#include "pieces/streamlineWalk.glsl"
void main()
{
    vec4 inputPixel = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec2 uv = directionAt(textureCoordinate);
    float n = sqrt(0.000001 + uv.x * uv.x + uv.y * uv.y);
    float length = max(gauss_prec * n * inputPixel.a, 1.0);
    gl_FragColor = swizzleOut(vec4(streamlineMean(textureCoordinate, length), 1.0));
}
