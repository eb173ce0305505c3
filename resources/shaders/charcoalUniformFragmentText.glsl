//! fragment contrast swizzle with=brushVertexText
// One charcoal dab drawn on its own: as the batched charcoal text.
#include "pieces/singleDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
#include "pieces/photoSpill.glsl"
uniform float u_useTexture;
uniform vec3 u_options;
uniform vec2 canvasOffset;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (!u_do_use_grey_scale)
    {
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * u_opacity);
        return;
    }
    vec4 colour = vec4(u_color.rgb, u_color.a * u_opacity * t.a);
    float blend = (0.1 + u_useTexture * 0.9) / 0.35;
    colour.a *= min(canvasGrainValue(gl_FragCoord.xy + canvasOffset) * blend, 1.0);
    colour.a *= spillShare(u_options.r);
    gl_FragColor = colour;
}
