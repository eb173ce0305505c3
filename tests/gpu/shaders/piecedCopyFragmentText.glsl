//! fragment swizzle with=defaultVertexText
#include "pieces/copyInputs.glsl"
void main()
{
    gl_FragColor = swizzleOut(swizzleIn(texture2D(inputImageTexture, textureCoordinate)));
}
