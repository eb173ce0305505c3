// Following the lines of a tensor image: the image on unit 2, the tensor
// image on unit 4 (red, green = 0.5 + 0.5 (cos, sin) of the edge direction,
// blue the coherence), mapped onto the image by tensorMapping (tensor
// coordinate = image coordinate x .xy + .zw). The set-up writes the line
// length (steps each side) and the document scale (pixels a step) in place of
// HARD_CODED_LENGTH and DOC_SCALE.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform highp vec4 tensorMapping;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform int filterPass;
const int lineLength = int(HARD_CODED_LENGTH);
const highp float docScale = float(DOC_SCALE);
highp vec4 tensorAt(highp vec2 p)
{
    return swizzleIn(texture2D(tensorImageTexture, p * tensorMapping.xy + tensorMapping.zw));
}
// The unit edge direction at p, turned to agree with previous.
highp vec2 flowAt(highp vec2 p, highp vec2 previous)
{
    highp vec2 d = tensorAt(p).rg * 2.0 - 1.0;
    highp float l = length(d);
    d = l > 1.0e-4 ? d / l : previous;
    return dot(d, previous) < 0.0 ? -d : d;
}
// One step: docScale pixels times the coherence at the pixel, so that where
// the field has no direction the lines stay short instead of  streaking.
highp vec2 flowStep()
{
    return vec2(texelWidth, texelHeight) * (docScale * tensorAt(textureCoordinate).b);
}
