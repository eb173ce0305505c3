//! fragment swizzle with=brushVertexText
precision highp float;
varying vec2 tex_coord;
uniform sampler2D u_texture;
uniform vec2 u_resolution;
uniform vec4 u_color;
uniform float u_opacity;
uniform bool u_do_use_grey_scale;
uniform vec2 u_pos;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (u_do_use_grey_scale)
        gl_FragColor = vec4(u_color.rgb, u_color.a * u_opacity * t.a);
    else
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * u_opacity);
}
