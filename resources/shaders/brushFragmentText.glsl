//! fragment swizzle with=brushVertexText
#include "pieces/singleDabInputs.glsl"
uniform vec2 u_pos;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (u_do_use_grey_scale)
        gl_FragColor = vec4(u_color.rgb, u_color.a * u_opacity * t.a);
    else
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * u_opacity);
}
