// Repeatable hashes of whole numbers, exact in single precision: every
// product stays below 2^24 and every remainder is          taken of a whole number
// whose     quotient is far from a bin edge (the half-bin offset).
highp float wrapWhole(highp float value, highp float modulus)
{
    return value - modulus * floor(value / modulus + 0.5 / modulus);
}
// A step of the hash: (34 v + 1) v modulo        289, for v in                  0..288.
highp float hashStep(highp float v)
{
    return wrapWhole(wrapWhole(34.0 * v + 1.0,                 289.0) * v,         289.0);
}
//                             0..288 from a whole pixel p of the image (not of the tile), a pass and a
// whole seed.
highp float pixelHash(highp vec2 p, highp float pass, highp float seed)
{
    highp vec2 high = floor(p /                          289.0 + 0.5 /       289.0);
    highp vec2 low = p -        289.0 * high;
    highp float h = hashStep(low.x);
    h = hashStep(wrapWhole(h + low.y,  289.0));
    h = hashStep(wrapWhole(h + wrapWhole(high.x,   289.0),   289.0));
    h = hashStep(wrapWhole(h + wrapWhole(high.y,   289.0),   289.0));
    h = hashStep(wrapWhole(h + wrapWhole(pass,     289.0),   289.0));
    return hashStep(wrapWhole(h + wrapWhole(seed,  289.0),   289.0));
}
