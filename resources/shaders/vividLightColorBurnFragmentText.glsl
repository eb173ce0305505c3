//! fragment swizzle with=compositeVertexText
// Vivid light of the source over the input, then a colour burn by the source
// (alpha too), each mixed in by strength. Divisors are at least 1/255 (a
// source channel of 0 or 1 burns or dodges fully instead of dividing by 0),
// and each blend is kept within 0..1 as a stored picture would be.
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
const float leastDivisor = 1.0 / 255.0;
void main()
{
    vec4 base = baseColour();
    vec4 src = sourceColour();
    vec3 burn = 1.0 - (1.0 - base.rgb) / max(2.0 * src.rgb, leastDivisor);
    vec3 dodge = base.rgb / max(1.0 - 2.0 * (src.rgb - 0.5), leastDivisor);
    vec3 vivid = clamp(mix(dodge, burn, vec3(lessThan(src.rgb, vec3(0.5)))), 0.0, 1.0);
    vec4 lit = vec4(vivid, base.a) * strength + base * (1.0 - strength);
    vec4 burnt = clamp(1.0 - (1.0 - lit) / max(src, leastDivisor), 0.0, 1.0);
    gl_FragColor = swizzleOut(base * (1.0 - strength) + burnt * strength);
}
