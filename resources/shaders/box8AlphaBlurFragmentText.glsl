//! fragment swizzle alpha with=box8BlurVertexText
// The nine taps weighted by their alpha as well.
#include "pieces/alphaWeightedTaps.glsl"
#include "pieces/tapVaryings4.glsl"
void main()
{
    highp float centreAlpha = addAlphaWeightedTap(centerTextureCoordinate, 0.5);
#include "pieces/alphaBoxTaps4.glsl"
    gl_FragColor = alphaWeightedResult(centreAlpha);
}
