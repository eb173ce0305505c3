//! vertex
#include "pieces/batchedDabVertex.glsl"
attribute float a_TextureStrength;
varying float _textureStrength;
void main()
{
    placeDab();
    _textureStrength = a_TextureStrength;
}
