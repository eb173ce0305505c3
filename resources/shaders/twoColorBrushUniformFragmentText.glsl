//! fragment contrast swizzle with=brushVertexText
// One two-colour dab drawn on its own: the colours mixed by the fade image,
// the canvas grain, spill against the dab's own brightness, lit by the brush
// read as a normal map.
#include "pieces/singleDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
#include "pieces/dabLight.glsl"
#include "pieces/brushRelief.glsl"
#include "pieces/photoSpill.glsl"
#include "pieces/twoColourDab.glsl"
uniform vec4 u_color2;
uniform float u_useTexture;
uniform vec2 u_pos;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (!u_do_use_grey_scale)
    {
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * u_opacity);
        return;
    }
    vec4 colour = fadedDabColour(u_color, u_color2, u_opacity, t.a);
    colour.a *= canvasGrain(gl_FragCoord.xy + u_pos, u_useTexture);
    colour.a *= spillShare(perceivedBrightness(colour.rgb));
    vec3 normal = normalize(vec3(turnedMapSlope(t, vec2(1.0, 0.0)), normalizedHeight));
    gl_FragColor = shadePixel(colour, lightColor, normal, lightNormal);
}
