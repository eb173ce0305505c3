// A move of up to d = round(|radius|) whole pixels on each axis: offset
// floor((h + 0.5) (2 d + 1) /   289) - d of the hashes h of the pixel's place
// p in the whole image, the pass and the seed (seed and seed + 144).
highp vec2 hashedOffset(highp vec2 p, highp float pass, highp float seed, highp float radius)
{
    highp float whole = floor(seed);
    highp float reach = floor(abs(radius) + 0.5);
    highp vec2 h = vec2(pixelHash(p, pass, whole), pixelHash(p, pass, whole + 144.0));
    return floor((h + 0.5) * (2.0 * reach + 1.0) /    289.0) - reach;
}
