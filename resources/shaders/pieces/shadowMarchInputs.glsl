// What the shadow texts share: the depth image (heights mapped to 0..1 in its
// red channel, a second field in green), the tile's texel size, the depth
// limits, the ray's rise and the shadow's displacement in pixels.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D depthImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float minDepth;
uniform highp float maxDepth;
uniform highp float depthScaler;
uniform highp float shadowDisplaceX;
uniform highp float shadowDisplaceY;

highp vec2 tileTexel() { return vec2(texelWidth, texelHeight); }
// The tile's width and height in pixels.
highp vec2 tileSize() { return floor(1.0 / tileTexel() + 0.5); }
// The whole pixel this fragment draws.
highp vec2 thisPixel() { return floor(textureCoordinate / tileTexel()); }
bool outsideTile(highp vec2 pixel)
{
    highp vec2 size = tileSize();
    return pixel.x < 0.0 || pixel.y < 0.0 || pixel.x >= size.x || pixel.y >= size.y;
}
// Both depths of a whole pixel.
highp vec2 depthsAt(highp vec2 pixel)
{
    return swizzleIn(texture2D(depthImageTexture, (pixel + 0.5) * tileTexel())).rg;
}
