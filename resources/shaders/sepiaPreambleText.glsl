//! preamble
mediump vec4 blendPixel(in mediump vec4 src, in mediump vec4 blend, in mediump float t)
{
    return src * (1.0 - t) + blend * t;
}
mediump vec4 sepiaPixel(in mediump vec4 blendColor, in mediump vec4 srcColor, in mediump float opacity)
{
    mediump float amount = srcColor.r * 0.15 + srcColor.g * 0.8 + srcColor.b * 0.05;
    mediump vec4 result;
    if (amount < 0.5)
        result = blendPixel(vec4(0.0, 0.0, 0.0, 1.0), blendColor, amount * 2.0);
    else
        result = blendPixel(vec4(1.0, 1.0, 1.0, 1.0), blendColor, 1.0 - (amount - 0.5) * 2.0);
    result = blendPixel(result, srcColor, 1.0 - opacity);
    return vec4(result.rgb, srcColor.a);
}
mediump vec4 sepiaPixelSmooth(in mediump vec4 blendColor, in mediump vec4 srcColor, in mediump float opacity)
{
    mediump float amount = 0.25 + (srcColor.r * 0.15 + srcColor.g * 0.8 + srcColor.b * 0.05) * 0.5;
    mediump vec4 result;
    if (amount < 0.5)
        result = blendPixel(vec4(0.0, 0.0, 0.0, 1.0), blendColor, amount * 2.0);
    else
        result = blendPixel(vec4(1.0, 1.0, 1.0, 1.0), blendColor, 1.0 - (amount - 0.5) * 2.0);
    result = blendPixel(result, srcColor, 1.0 - opacity);
    return vec4(result.rgb, srcColor.a);
}
mediump vec4 sepiaBlendPixel(in mediump vec4 blendColor, in mediump vec4 srcColor, in mediump float blend)
{
    return vec4(blendPixel(srcColor, blendColor, blend).rgb, srcColor.a);
}
