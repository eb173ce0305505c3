//! preamble
mediump vec4 deMultiplyAlpha(in mediump vec4 co)
{
    return co.a > 0.0 ? vec4(co.rgb / co.a, co.a) : vec4(0.0);
}
mediump vec4 preMultiplyAlpha(in mediump vec4 co)
{
    return vec4(co.rgb * co.a, co.a);
}
