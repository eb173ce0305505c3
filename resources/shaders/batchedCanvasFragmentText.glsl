//! fragment contrast swizzle with=batchedCanvasVertexText
precision highp float;
varying vec2 tex_coord;
varying vec4 _color;
varying float _opacity;
varying vec3 _options;
varying float _textureStrength;
varying vec2 u_pos;
uniform sampler2D u_texture;
uniform vec2 u_resolution;
uniform bool u_do_use_grey_scale;
uniform sampler2D u_canvasTexture;
uniform vec2 u_canvasTextureResolution;
uniform float u_canvasTextureScale;
uniform vec2 u_brush_tex_resolution;
// Where the tile being drawn starts in the picture; (0, 0) for a single tile.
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
    // The fragment position and the dab position are both relative to the
    // tile; the tile origin added to each gives picture coordinates, so the
    // grain runs on unbroken across tile seams.
    vec2 world = (gl_FragCoord.xy + u_pos + 2.0 * u_tileOrigin) / u_canvasTextureScale;
    vec2 wrapped = mod(world, u_canvasTextureResolution);
    float grain = 1.0 - texture2D(u_canvasTexture, wrapped / u_canvasTextureResolution).r;
    float blend = min(_textureStrength / 0.35, 1.0);
    colour.a *= (1.0 - blend) + blend * min(contrast(grain, _textureStrength * 0.125) * (1.0 + (1.0 - _textureStrength * 0.5)), 1.0);
    gl_FragColor = colour;
}
