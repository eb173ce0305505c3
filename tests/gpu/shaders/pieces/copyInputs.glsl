varying vec2 textureCoordinate;
#include "copySampler.glsl"
