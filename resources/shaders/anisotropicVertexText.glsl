//! vertex
// Pass-through for the streamline smoothing filter of several directions.
precision highp float;
#include "pieces/passThroughVertex.glsl"
