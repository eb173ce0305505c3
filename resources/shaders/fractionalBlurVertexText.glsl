//! vertex
// The centre and one tap each side, blurSize texel steps away.
#include "pieces/tapVertexInputs.glsl"
uniform highp float blurSize;
varying highp vec2 centerTextureCoordinate;
varying highp vec2 oneStepLeftTextureCoordinate;
varying highp vec2 oneStepRightTextureCoordinate;
void main()
{
    gl_Position = position;
    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset) * blurSize;
    centerTextureCoordinate = inputTextureCoordinate;
    oneStepLeftTextureCoordinate = inputTextureCoordinate - offset * 1.0;
    oneStepRightTextureCoordinate = inputTextureCoordinate + offset * 1.0;
}
