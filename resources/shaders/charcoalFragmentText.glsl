//! fragment contrast swizzle with=charcoalVertexText
// A batched charcoal dab: the canvas grain, placed by a fixed offset, scales
// its alpha (the more the higher the texture strength, and some even at 0),
// and spill fades it against its reference brightness (the first option).
#include "pieces/batchedDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
#include "pieces/photoSpill.glsl"
varying float _textureStrength;
uniform vec2 canvasOffset;
uniform vec2 u_tileOrigin;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (!u_do_use_grey_scale)
    {
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * _opacity);
        return;
    }
    vec4 colour = vec4(_color.rgb, _color.a * _opacity * t.a);
    float blend = (0.1 + _textureStrength * 0.9) / 0.35;
    colour.a *= min(canvasGrainValue(gl_FragCoord.xy + u_tileOrigin + canvasOffset) * blend, 1.0);
    colour.a *= spillShare(_options.r);
    gl_FragColor = colour;
}
