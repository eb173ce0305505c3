//! fragment swizzle scrambled with=getTensorsVertexText
// The structure tensor of the grey image from central differences over the
// four neighbours: gx = right - left, gy = below - above (rows downwards),
// grey = (red + green + blue) / 3. Written as red = gx^2, green = 0.5 +
// 0.5 gx gy, blue = gy^2, alpha 1; every term lies in [-1, 1].
varying highp vec2 textureCoordinate0;
varying highp vec2 textureCoordinate1;
varying highp vec2 textureCoordinate2;
varying highp vec2 textureCoordinate3;
uniform sampler2D inputImageTexture;
highp float greyAt(highp vec2 p)
{
    highp vec3 c = swizzleIn(texture2D(inputImageTexture, p)).rgb;
    return (c.r + c.g + c.b) / 3.0;
}
void main()
{
    highp float gx = greyAt(textureCoordinate1) - greyAt(textureCoordinate0);
    highp float gy = greyAt(textureCoordinate2) - greyAt(textureCoordinate3);
    gl_FragColor = swizzleOut(vec4(gx * gx, 0.5 + 0.5 * gx * gy, gy * gy, 1.0));
}
