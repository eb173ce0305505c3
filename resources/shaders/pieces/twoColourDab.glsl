uniform sampler2D u_fadeTextureID;
// A dab's two colours, each with its alpha times the dab's opacity and the
// brush alpha, mixed by the fade image at the brush coordinate (0: the first,
// 1: the second).
vec4 fadedDabColour(vec4 first, vec4 second, float opacity, float brushAlpha)
{
    vec4 colour = vec4(first.rgb, first.a * opacity * brushAlpha);
    vec4 colour2 = vec4(second.rgb, second.a * opacity * brushAlpha);
    return mix(colour, colour2, texture2D(u_fadeTextureID, tex_coord).r);
}
