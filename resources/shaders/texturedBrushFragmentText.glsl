//! fragment contrast swizzle with=texturedBrushVertexText
#include "pieces/singleDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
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
    vec4 colour = vec4(u_color.rgb, u_color.a * u_opacity * t.a);
    colour.a *= canvasGrain(gl_FragCoord.xy + u_pos, u_useTexture);
    gl_FragColor = colour;
}
