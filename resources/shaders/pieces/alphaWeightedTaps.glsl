// Taps weighted by their alpha: colours read as premultiplied, summed with
// weight x alpha, divided by the summed weights; where every weight is 0 the
// result is transparent black.
uniform sampler2D inputImageTexture;
highp vec4 weightedSum = vec4(0.0);
highp float weightTotal = 0.0;
// Adds one tap; returns its alpha.
highp float addAlphaWeightedTap(highp vec2 coordinate, highp float weight)
{
    highp vec4 colour = deMultiplyAlpha(swizzleIn(texture2D(inputImageTexture, coordinate)));
    weightedSum += colour * (colour.a * weight);
    weightTotal += colour.a * weight;
    return colour.a;
}
// The weighted mean with the centre's alpha, premultiplied, in stored order.
highp vec4 alphaWeightedResult(highp float centreAlpha)
{
    if (weightTotal <= 0.0)
        return vec4(0.0);
    highp vec4 mean = weightedSum / weightTotal;
    mean.a = centreAlpha;
    return swizzleOut(preMultiplyAlpha(mean));
}
