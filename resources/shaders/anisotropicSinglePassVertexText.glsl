//! vertex
// Pass-through for the one-pass streamline smoothing filter.
precision highp float;
#include "pieces/passThroughVertex.glsl"
