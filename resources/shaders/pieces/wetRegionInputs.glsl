// The region image on inputImageTexture (red brightness, green colour
// identifier, blue second brightness) and the painting so far on
// accumulateWetTexture; colorID names the colour being painted.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D accumulateWetTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float colorID;
uniform highp float perceivedColor;
highp vec4 regionAt(highp vec2 p)
{
    return swizzleIn(texture2D(inputImageTexture, p));
}
bool isColour(highp vec4 region)
{
    return abs(region.g - colorID) < 0.5 / 255.0;
}
