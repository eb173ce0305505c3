//! fragment swizzle with=compositeVertexText
// The source where the mask is 0, the input where mask x strength is 1.
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
uniform sampler2D maskImageTexture;
void main()
{
    vec4 mask = swizzleIn(texture2D(maskImageTexture, textureCoordinate));
    gl_FragColor = swizzleOut(mix(baseColour(), sourceColour(), 1.0 - mask.r * strength));
}
