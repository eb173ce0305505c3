//! fragment swizzle with=defaultVertexText
// White where the label (the texel's alpha) is this colour's identifier,
// black elsewhere; alpha 1 everywhere.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float colorID;
void main()
{
    highp float label = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).a;
    highp float d = abs(label - colorID) < 0.0025 ? 1.0 : 0.0;
    gl_FragColor = swizzleOut(vec4(d, d, d, 1.0));
}
