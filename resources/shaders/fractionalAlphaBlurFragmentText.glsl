//! fragment swizzle alpha with=fractionalBlurVertexText
// The three taps weighted by their alpha as well.
#include "pieces/alphaWeightedTaps.glsl"
varying highp vec2 centerTextureCoordinate;
varying highp vec2 oneStepLeftTextureCoordinate;
varying highp vec2 oneStepRightTextureCoordinate;
void main()
{
    highp float centreAlpha = addAlphaWeightedTap(centerTextureCoordinate, 0.20);
    addAlphaWeightedTap(oneStepLeftTextureCoordinate, 0.40);
    addAlphaWeightedTap(oneStepRightTextureCoordinate, 0.40);
    gl_FragColor = alphaWeightedResult(centreAlpha);
}
