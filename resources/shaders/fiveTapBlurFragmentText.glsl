//! fragment swizzle with=fiveTapBlurVertexText
// Five taps of equal weight, every stored channel alike.
uniform sampler2D inputImageTexture;
#include "pieces/tapVaryings2.glsl"
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, centerTextureCoordinate);
#include "pieces/boxTapSum2.glsl"
    gl_FragColor = sum * 0.2;
}
