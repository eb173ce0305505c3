//! fragment contrast swizzle with=batchedCanvasVertexText
#include "pieces/batchedDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
varying float _textureStrength;
varying vec2 u_pos;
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
    colour.a *= canvasGrain(gl_FragCoord.xy + u_pos + 2.0 * u_tileOrigin, _textureStrength);
    gl_FragColor = colour;
}
