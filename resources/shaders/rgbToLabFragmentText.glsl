//! fragment swizzle scrambled with=defaultVertexText
// RGB to CIE L*a*b* (D65) in the 8-bit form of the image library: L* x 2.55,
// a* + 128 and b* + 128, rounded to whole bytes; alpha kept.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
highp float linearised(highp float c)
{
    return c <=   0.0404482362771076 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}
highp float labCurve(highp float t)
{
    return t >=    0.008856451679035631 ? pow(t, 1.0 / 3.0) :   7.787037037037037 * t +   0.13793103448275862;
}
void main()
{
    highp vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp vec3 l = vec3(linearised(c.r), linearised(c.g), linearised(c.b));
    highp float x = dot(l,    vec3(0.41239558896741424,  0.3575834307637148,  0.18049264738170157));
    highp float y = dot(l,  vec3(0.21258623078559555, 0.7151703037034108,   0.07220049864333623));
    highp float z = dot(l,    vec3(0.019297215491746945, 0.11918386458084854,   0.9504971251315798));
    highp float fx = labCurve(x / 0.950456);
    highp float fy = labCurve(y);
    highp float fz = labCurve(z /  1.088754);
    highp vec3 lab = vec3((116.0 * fy - 16.0) * 2.55, 500.0 * (fx - fy) + 128.0, 200.0 * (fy - fz) + 128.0);
    gl_FragColor = swizzleOut(vec4(clamp(lab / 255.0, 0.0, 1.0), c.a));
}
