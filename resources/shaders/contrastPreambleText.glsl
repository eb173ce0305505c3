//! preamble
mediump vec4 contrastPixel(in mediump vec4 colors, in mediump float contrast)
{
    mediump vec3 rgb = (colors.rgb - 0.5) * max(contrast + 1.0, 0.0) + 0.5;
    return vec4(rgb * colors.a, colors.a);
}
mediump vec4 brightnessPixel(in mediump vec4 colors, in mediump float brightness)
{
    mediump vec3 rgb = colors.rgb + brightness;
    return vec4(rgb * colors.a, colors.a);
}
mediump float contrast(in mediump float color, in mediump float contrast)
{
    return (color - 0.5) * max(contrast + 1.0, 0.0) + 0.5;
}
mediump float brightness(in mediump float color, in mediump float brightness)
{
    return color + brightness;
}
