//! vertex
#include "pieces/batchedDabVertex.glsl"
attribute float a_TextureStrength;
varying float _textureStrength;
varying vec2 u_pos;
// cos and sin of the dab's turn, so that its relief is lit in picture directions.
varying vec2 _rotation;
void main()
{
    placeDab();
    _textureStrength = a_TextureStrength;
    u_pos = a_translation;
    _rotation = vec2(cos(a_orientation), sin(a_orientation));
}
