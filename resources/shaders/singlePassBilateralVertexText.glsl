//! vertex
// Pass-through for the window bilateral filters.
#include "pieces/passThroughVertex.glsl"
