//! fragment contrast swizzle with=batchedBrushVertexText
precision highp float;
varying vec2 tex_coord;
varying vec4 _color;
varying float _opacity;
varying vec3 _options;
uniform sampler2D u_texture;
uniform vec2 u_resolution;
uniform bool u_do_use_grey_scale;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (u_do_use_grey_scale)
        gl_FragColor = vec4(_color.rgb, _color.a * _opacity * t.a);
    else
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * _opacity);
}
