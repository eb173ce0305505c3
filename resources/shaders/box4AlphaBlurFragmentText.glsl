//! fragment swizzle alpha with=box4BlurVertexText
// The five taps weighted by their alpha as well.
#include "pieces/alphaWeightedTaps.glsl"
#include "pieces/tapVaryings2.glsl"
void main()
{
    highp float centreAlpha = addAlphaWeightedTap(centerTextureCoordinate, 0.5);
#include "pieces/alphaBoxTaps2.glsl"
    gl_FragColor = alphaWeightedResult(centreAlpha);
}
