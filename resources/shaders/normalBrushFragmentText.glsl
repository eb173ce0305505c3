//! fragment contrast swizzle with=spillVertexText
// A batched dab of two colours mixed by the fade image, faded by spill against
// its own brightness and lit by the brush read as a normal map (red and green
// 0.5 plus the slope in brush directions, turned with the dab); no grain.
#include "pieces/batchedDabInputs.glsl"
#include "pieces/dabLight.glsl"
#include "pieces/brushRelief.glsl"
#include "pieces/photoSpill.glsl"
#include "pieces/twoColourDab.glsl"
varying vec4 _color2;
varying vec2 _rotation;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (!u_do_use_grey_scale)
    {
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * _opacity);
        return;
    }
    vec4 colour = fadedDabColour(_color, _color2, _opacity, t.a);
    colour.a *= spillShare(perceivedBrightness(colour.rgb));
    vec3 normal = normalize(vec3(turnedMapSlope(t, _rotation), normalizedHeight));
    gl_FragColor = shadePixel(colour, lightColor, normal, lightNormal);
}
