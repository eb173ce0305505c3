// The whole pixel of the tile a texture coordinate falls in, and its place in
// the whole image: tileOrigin is the tile's first column and row there.
uniform highp vec2 tileOrigin;
highp vec2 tilePixel(highp vec2 coordinate)
{
    return floor(coordinate / vec2(texelWidth, texelHeight));
}
