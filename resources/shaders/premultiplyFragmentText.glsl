//! fragment swizzle with=defaultVertexText
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main()
{
    vec4 t = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    gl_FragColor = vec4(t.rgb * t.a, t.a);
}
