//! fragment with=box4BlurVertexText
// The centre at half weight and four taps between texel pairs: a box of nine texels.
uniform sampler2D inputImageTexture;
#include "pieces/tapVaryings2.glsl"
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, centerTextureCoordinate) * 0.5;
#include "pieces/boxTapSum2.glsl"
    gl_FragColor = sum / 4.5;
}
