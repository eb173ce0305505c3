#include "bilateralWeights.glsl"
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform int filterPass;
