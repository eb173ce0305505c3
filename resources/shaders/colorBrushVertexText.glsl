//! vertex
#include "pieces/colorDabVertex.glsl"
void main()
{
    placeDab();
}
