//! fragment swizzle scrambled with=defaultVertexText
// Gentle contrast, repeated: every pass moves red, green and blue a tenth of
// the way to the smoothstep of themselves; alpha  kept.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int filterPass;
void main()
{
    highp vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp vec3 s = c.rgb * c.rgb * (3.0 - 2.0 * c.rgb);
    gl_FragColor = swizzleOut(vec4(c.rgb + 0.1 * (s - c.rgb), c.a));
}
