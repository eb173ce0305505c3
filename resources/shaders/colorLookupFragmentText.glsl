//! fragment swizzle with=defaultVertexText
// A 512 x 512 lookup table of 8 x 8 tiles of 64 x 64: blue picks the tile,
// red runs across it and green down; the two tiles around blue are mixed.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform lowp float strength;
void main()
{
    highp vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp float blue = c.b * 63.0;
    highp vec2 quad1;
    quad1.y = floor(floor(blue) / 8.0);
    quad1.x = floor(blue) - quad1.y * 8.0;
    highp vec2 quad2;
    quad2.y = floor(ceil(blue) / 8.0);
    quad2.x = ceil(blue) - quad2.y * 8.0;
    highp vec2 inside = 0.5 / 512.0 + (0.125 - 1.0 / 512.0) * c.rg;
    highp vec2 texPos1 = quad1 * 0.125 + inside;
    highp vec2 texPos2 = quad2 * 0.125 + inside;
    highp vec4 new1 = swizzleIn(texture2D(inputImageTexture2, texPos1));
    highp vec4 new2 = swizzleIn(texture2D(inputImageTexture2, texPos2));
    highp vec4 looked = mix(new1, new2, fract(blue));
    gl_FragColor = swizzleOut(mix(c, vec4(looked.rgb, c.a), strength));
}
