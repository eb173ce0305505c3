//! fragment swizzle scrambled with=defaultVertexText
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main()
{
    gl_FragColor = swizzleOut(swizzleIn(texture2D(inputImageTexture, textureCoordinate)));
}
