//! vertex
#include "pieces/batchedDabVertex.glsl"
void main()
{
    placeDab();
}
