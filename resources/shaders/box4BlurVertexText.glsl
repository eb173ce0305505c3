//! vertex
// Two taps each side between texel pairs (1.5 and 3.5 steps), spread by blurSpread.
#include "pieces/tapVertexInputs.glsl"
uniform highp float blurSpread;
#include "pieces/tapVaryings2.glsl"
void main()
{
    gl_Position = position;
    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset) * blurSpread;
    centerTextureCoordinate = inputTextureCoordinate;
#include "pieces/tapSteps2.glsl"
}
