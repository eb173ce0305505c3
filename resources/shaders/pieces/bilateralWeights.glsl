uniform sampler2D inputImageTexture;
uniform float radius;
uniform float blurMultiply;
uniform highp float range_sigma;
varying highp vec2 textureCoordinate;
const highp float domain_sigma = 18.0;
const highp float pi = 3.14159;
// The weight per channel of a tap squaredDistance texels (squared) away whose
// colour differs from the centre's by difference.
highp vec3 bilateralWeight(in highp float squaredDistance, in highp vec3 difference)
{
    return exp(-squaredDistance / (2.0 * domain_sigma * domain_sigma)) / (2.0 * pi * domain_sigma * domain_sigma)
           * exp(-difference * difference / (range_sigma * range_sigma));
}
