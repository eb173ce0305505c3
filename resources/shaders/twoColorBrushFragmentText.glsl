//! fragment contrast swizzle with=spillVertexText
// A batched dab of two colours, mixed by the fade image at the dab's brush
// coordinate (0: the first, 1: the second), with the canvas grain, faded by
// spill against its own brightness and lit as a relief of the brush's red
// channel.
#include "pieces/batchedDabInputs.glsl"
#include "pieces/dabLight.glsl"
#include "pieces/canvasGrain.glsl"
#include "pieces/brushRelief.glsl"
#include "pieces/photoSpill.glsl"
#include "pieces/twoColourDab.glsl"
varying vec4 _color2;
varying float _textureStrength;
varying vec2 u_pos;
varying vec2 _rotation;
uniform vec2 u_tileOrigin;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (!u_do_use_grey_scale)
    {
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * _opacity);
        return;
    }
    vec4 colour = fadedDabColour(_color, _color2, _opacity, t.a);
    colour.a *= canvasGrain(gl_FragCoord.xy + u_pos + 2.0 * u_tileOrigin, _textureStrength);
    colour.a *= spillShare(perceivedBrightness(colour.rgb));
    vec3 normal = normalize(vec3(brushReliefSlope(vec4(1.0, 0.0, 0.0, 0.0), _rotation), normalizedHeight));
    gl_FragColor = shadePixel(colour, lightColor, normal, lightNormal);
}
