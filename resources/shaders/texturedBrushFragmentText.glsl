//! fragment contrast swizzle with=texturedBrushVertexText
precision highp float;
varying vec2 tex_coord;
uniform sampler2D u_texture;
uniform vec2 u_resolution;
uniform vec4 u_color;
uniform float u_opacity;
uniform bool u_do_use_grey_scale;
uniform sampler2D u_canvasTexture;
uniform vec2 u_canvasTextureResolution;
uniform float u_canvasTextureScale;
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
    vec2 world = (gl_FragCoord.xy + u_pos) / u_canvasTextureScale;
    vec2 wrapped = mod(world, u_canvasTextureResolution);
    float grain = 1.0 - texture2D(u_canvasTexture, wrapped / u_canvasTextureResolution).r;
    float blend = min(u_useTexture / 0.35, 1.0);
    colour.a *= (1.0 - blend) + blend * min(contrast(grain, u_useTexture * 0.125) * (1.0 + (1.0 - u_useTexture * 0.5)), 1.0);
    gl_FragColor = colour;
}
