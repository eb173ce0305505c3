//! fragment swizzle with=defaultVertexText
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main()
{
    vec4 t = texture2D(inputImageTexture, textureCoordinate);
    // Nothing is left of the colour of a fully transparent pixel: it reads back as 0.
    t.rgb = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    gl_FragColor = swizzleOut(t);
}
