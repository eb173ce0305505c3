//! fragment with=box12BlurVertexText
// The centre at half weight and twelve taps between texel pairs: a box of twenty-five texels.
uniform sampler2D inputImageTexture;
#include "pieces/tapVaryings6.glsl"
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, centerTextureCoordinate) * 0.5;
#include "pieces/boxTapSum6.glsl"
    gl_FragColor = sum / 12.5;
}
