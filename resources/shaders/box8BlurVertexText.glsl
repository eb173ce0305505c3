//! vertex
// Four taps each side between texel pairs (1.5 to 7.5 steps), spread by blurSpread.
#include "pieces/tapVertexInputs.glsl"
uniform highp float blurSpread;
#include "pieces/tapVaryings4.glsl"
void main()
{
    gl_Position = position;
    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset) * blurSpread;
    centerTextureCoordinate = inputTextureCoordinate;
#include "pieces/tapSteps4.glsl"
}
