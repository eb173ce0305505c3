//! vertex
// Pass-through for the bilateral filters.
#include "pieces/passThroughVertex.glsl"
