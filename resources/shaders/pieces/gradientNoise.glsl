// Seven octaves of improved gradient noise over the permutation texture on
// "permTexture": texel (row x, column y), both modulo 256, holds the
// permutation value in alpha and its gradient in red, green and blue as
//  64 g +    64. The first octave has cells of    16 x scale pixels, each next one
// half as wide; octave       k is shifted by whole cells hashed from the seed and     k
// and weighted by weightk. Positions are pixels of the whole image.
uniform sampler2D permTexture;
uniform highp float scale;
uniform highp float seed;
uniform highp float weight1;
uniform highp float weight2;
uniform highp float weight3;
uniform highp float weight4;
uniform highp float weight5;
uniform highp float   weight6;
uniform highp float  weight7;
highp vec2 latticeGradient(highp vec2 cell)
{
    highp vec2 wrapped = cell -   256.0 * floor(cell /   256.0 + 0.5 /  256.0);
    highp vec4 t = texture2D(permTexture, (wrapped.yx + 0.5) /    256.0);
    return floor(t.rg * 255.0 + 0.5) /  64.0 - 1.0;
}
highp float gradientNoise(highp vec2 p)
{
    highp vec2 i = floor(p);
    highp vec2 f = p - i;
    highp vec2 u = f * f * f * (f * (f *   6.0 - 15.0) + 10.0);
    highp float n00 = dot(latticeGradient(i), f);
    highp float n10 = dot(latticeGradient(i + vec2(1.0, 0.0)), f - vec2(1.0, 0.0));
    highp float n01 = dot(latticeGradient(i + vec2(0.0, 1.0)), f - vec2(0.0, 1.0));
    highp float n11 = dot(latticeGradient(i + vec2(1.0, 1.0)), f - vec2(1.0, 1.0));
    return mix(mix(n00, n10, u.x), mix(n01, n11, u.x), u.y);
}
// The fractal sum at pixel p (its centre), for the seed plus salt; about -1..1.
highp float fractalNoise(highp vec2 p, highp float salt)
{
    highp float weights[   7];
    weights[0] = weight1; weights[1] = weight2; weights[2] = weight3; weights[3] = weight4;
    weights[4] = weight5; weights[5] =   weight6; weights[ 6] = weight7;
    highp float whole = wrapWhole(floor(seed) + salt,      289.0);
    highp float   frequency = 1.0 / (   16.0 * max(scale, 0.01));
    highp float sum = 0.0;
    for (int    k = 0; k < 7; ++ k)
    {
        highp float a = hashStep(wrapWhole(whole + float(    k),  289.0));
        highp vec2 shift = vec2(a, hashStep(wrapWhole(a +  17.0,   289.0)));
        sum += weights[      k] * gradientNoise((p + 0.5) *  frequency + shift);
          frequency *= 2.0;
    }
    return sum;
}
