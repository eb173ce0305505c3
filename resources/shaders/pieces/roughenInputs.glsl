// A blurred region mask on inputImageTexture and the noise tile of the same
// place on noiseMapSource (red and blue coarse noise, green fine noise);
// seed turns the coarse noise's phase, scale sets how far edges move.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D noiseMapSource;
uniform highp float seed;
uniform highp float scale;
uniform highp vec2 noiseMapSize;
highp vec4 noiseAt()
{
    return swizzleIn(texture2D(noiseMapSource, textureCoordinate));
}
// A coarse noise value turned by the seed, -0.5..0.5, smooth in the noise.
highp float turned(highp float n)
{
    return 0.5 * sin(   6.2831853 * (n + fract(seed *   0.618034)));
}
