//! fragment swizzle alpha with=box12BlurVertexText
// The thirteen taps weighted by their alpha as well.
#include "pieces/alphaWeightedTaps.glsl"
#include "pieces/tapVaryings6.glsl"
void main()
{
    highp float centreAlpha = addAlphaWeightedTap(centerTextureCoordinate, 0.5);
#include "pieces/alphaBoxTaps6.glsl"
    gl_FragColor = alphaWeightedResult(centreAlpha);
}
