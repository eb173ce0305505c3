//! fragment with=box8BlurVertexText
// The centre at half weight and eight taps between texel pairs: a box of seventeen texels.
uniform sampler2D inputImageTexture;
#include "pieces/tapVaryings4.glsl"
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, centerTextureCoordinate) * 0.5;
#include "pieces/boxTapSum4.glsl"
    gl_FragColor = sum / 8.5;
}
