//! fragment swizzle with=twoInputVertexText
// As the unsharp mask with one intensity per colour channel.
varying highp vec2 textureCoordinate;
varying highp vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform highp float intensityRed;
uniform highp float intensityGreen;
uniform highp float intensityBlue;
void main()
{
    highp vec4 sharp = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp vec4 diff = sharp - swizzleIn(texture2D(inputImageTexture2, textureCoordinate2));
    gl_FragColor = swizzleOut(clamp(vec4(sharp.r + diff.r * intensityRed, sharp.g + diff.g * intensityGreen,
                                         sharp.b + diff.b * intensityBlue, sharp.a), 0.0, 1.0));
}
