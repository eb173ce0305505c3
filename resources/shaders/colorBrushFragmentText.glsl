//! fragment sepia contrast swizzle with=colorBrushVertexText
#include "pieces/batchedDabInputs.glsl"
uniform float sepiaStrength;
// The brush image in its own colours, tinted toward the dab colour by the
// sepia strength; the dab's opacity scales the brush alpha.
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    t.a *= _opacity;
    gl_FragColor = sepiaBlendPixel(_color, t, sepiaStrength);
}
