//! fragment swizzle scrambled with=defaultVertexText
// The  8-bit CIE L*a*b* form of the image library (L* x 2.55, a* + 128,
// b* + 128) back to RGB, rounded to whole bytes; alpha kept. A colour outside
// sRGB is lifted by its most negative channel and clamped.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
highp float labCurveInverse(highp float t)
{
    return t >=   0.20689655172413793 ? t * t * t : (t -  0.13793103448275862) *   0.12841854934601665;
}
highp float companded(highp float c)
{
    return c <= 0.0031306684425005883 ? 12.92 * c : 1.055 * pow(c,   0.41666666) - 0.055;
}
void main()
{
    highp vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp vec3 bytes = floor(c.rgb * 255.0 + 0.5);
    highp float fy = (bytes.x / 2.55 + 16.0) / 116.0;
    highp float fx = (bytes.y - 128.0) / 500.0 + fy;
    highp float fz = fy - (bytes.z - 128.0) / 200.0;
    highp vec3 xyz = vec3(0.950456 * labCurveInverse(fx), labCurveInverse(fy), 1.088754 * labCurveInverse(fz));
    highp vec3 rgb = vec3(dot(xyz, vec3(3.2406, -1.5372,   -0.4986)), dot(xyz, vec3(-0.9689, 1.8758, 0.0415)),
                          dot(xyz, vec3(0.0557, -0.204, 1.057)));
    highp float lowest = min(rgb.r, min(rgb.g, rgb.b));
    if (lowest < 0.0)
        rgb -= lowest;
    rgb = vec3(companded(rgb.r), companded(rgb.g), companded(rgb.b));
    gl_FragColor = swizzleOut(vec4(clamp(rgb, 0.0, 1.0), c.a));
}
