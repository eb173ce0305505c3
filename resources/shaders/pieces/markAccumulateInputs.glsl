// The region marks of one colour on inputImageTexture and the running
// region maps (red brightness, green identifier, blue second brightness) on
// accumulateTexture, whose used corner is adjustedFBOWidth x adjustedFBOHeight
// of it.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D accumulateTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float adjustedFBOWidth;
uniform highp float adjustedFBOHeight;
uniform highp float perceivedColor;
uniform highp float colorID;
highp vec4 markAt()
{
    return swizzleIn(texture2D(inputImageTexture, textureCoordinate));
}
highp vec4 accumulatedAt()
{
    return swizzleIn(texture2D(accumulateTexture, textureCoordinate * vec2(adjustedFBOWidth, adjustedFBOHeight)));
}
