//! vertex
// Six taps each side between texel pairs (1.5 to 11.5 steps).
#include "pieces/tapVertexInputs.glsl"
uniform highp float blurSpread;
#include "pieces/tapVaryings6.glsl"
void main()
{
    gl_Position = position;
    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset); // blurSpread is not applied
    centerTextureCoordinate = inputTextureCoordinate;
#include "pieces/tapSteps6.glsl"
}
