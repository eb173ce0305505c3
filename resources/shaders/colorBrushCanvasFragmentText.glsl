//! fragment sepia contrast swizzle with=colorBrushCanvasVertexText
#include "pieces/batchedDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
uniform float sepiaStrength;
varying float _textureStrength;
varying vec2 u_pos;
// Where the tile being drawn starts in the picture; (0, 0) for a single tile.
uniform vec2 u_tileOrigin;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    t.a *= _opacity;
    vec4 colour = sepiaBlendPixel(_color, t, sepiaStrength);
    // Picture coordinates on every tile, so the grain runs on across seams.
    colour.a *= canvasGrain(gl_FragCoord.xy + u_pos + 2.0 * u_tileOrigin, _textureStrength);
    gl_FragColor = colour;
}
