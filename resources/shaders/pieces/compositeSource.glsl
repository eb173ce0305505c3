// The part of the source image this draw stretches over the output: source
// coordinate = srcOrigin + textureCoordinate x srcScale ((0, 0) and (1, 1) for
// the whole source).
uniform highp vec2 srcOrigin;
uniform highp vec2 srcScale;
// The input's and the source's colours at this pixel, as (r, g, b, a).
vec4 baseColour()
{
    return swizzleIn(texture2D(inputImageTexture, textureCoordinate));
}
vec4 sourceColour()
{
    return swizzleIn(texture2D(srcImageTexture, srcOrigin + textureCoordinate * srcScale));
}
