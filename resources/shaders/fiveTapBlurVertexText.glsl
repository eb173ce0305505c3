//! vertex
// Two taps each side (1.5 and 3.5 steps), spread by blurSize.
#include "pieces/tapVertexInputs.glsl"
uniform highp float blurSize;
#include "pieces/tapVaryings2.glsl"
void main()
{
    gl_Position = position;
    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset) * blurSize;
    centerTextureCoordinate = inputTextureCoordinate;
#include "pieces/tapSteps2.glsl"
}
