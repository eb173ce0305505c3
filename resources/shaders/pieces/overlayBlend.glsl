// The overlay blend per channel: multiply below one half of the base, screen from it up.
vec3 overlayBlend(vec3 base, vec3 overlay)
{
    vec3 low = 2.0 * base * overlay;
    vec3 high = 1.0 - 2.0 * (1.0 - overlay) * (1.0 - base);
    return mix(high, low, vec3(lessThan(base, vec3(0.5))));
}
