//! fragment contrast swizzle with=batchedBrushVertexText
#include "pieces/batchedDabInputs.glsl"
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (u_do_use_grey_scale)
        gl_FragColor = vec4(_color.rgb, _color.a * _opacity * t.a);
    else
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * _opacity);
}
