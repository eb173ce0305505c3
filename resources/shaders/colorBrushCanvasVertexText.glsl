//! vertex
#include "pieces/colorDabVertex.glsl"
attribute float a_TextureStrength;
varying float _textureStrength;
varying vec2 u_pos;
void main()
{
    placeDab();
    _textureStrength = a_TextureStrength;
    u_pos = a_translation;
}
