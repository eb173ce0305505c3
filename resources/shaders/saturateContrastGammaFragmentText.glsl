//! fragment swizzle colourSpace scrambled with=defaultVertexText
// Saturation, then contrast about mid-grey, then gamma: 1 leaves each alone.
// CONVERSION_MATRIX holds the red, green and blue weights of the luminance.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float saturateAmount;
uniform highp float contrastAmount;
uniform highp float gammaAmount;
uniform highp vec3 CONVERSION_MATRIX;
void main()
{
    highp vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp float luma = dot(c.rgb, CONVERSION_MATRIX);
    highp vec3 v = mix(vec3(luma), c.rgb, saturateAmount);
    v = (v - 0.5) * contrastAmount + 0.5;
    v = pow(clamp(v, 0.0, 1.0), vec3(1.0 / max(gammaAmount, 0.001)));
    gl_FragColor = swizzleOut(vec4(v, c.a));
}
