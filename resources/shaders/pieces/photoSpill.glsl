uniform sampler2D u_origImage;
uniform vec2 u_origImageTextureResolution;
// The photograph's texture coordinate = fragment position * xy + zw.
uniform vec4 u_origImageMapping;
uniform float u_spill;

float perceivedBrightness(vec3 c)
{
    return sqrt(dot(c * c, vec3(0.241, 0.691,  0.068)));
}

// The share of a dab's alpha that spill leaves where the photograph under the
// fragment is brighter or darker than the reference brightness: all of it at
// spill 0, none at spill 1 once the two differ by 0.61 or more.
float spillShare(float reference)
{
    vec3 o = swizzleIn(texture2D(u_origImage, gl_FragCoord.xy * u_origImageMapping.xy + u_origImageMapping.zw)).rgb;
    return 1.0 - min(abs(perceivedBrightness(o) - reference) * 1.65 * u_spill, 1.0);
}
