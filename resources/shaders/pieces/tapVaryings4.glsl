#include "tapVaryings2.glsl"
varying highp vec2 threeStepsLeftTextureCoordinate;
varying highp vec2 threeStepsRightTextureCoordinate;
varying highp vec2 fourStepsLeftTextureCoordinate;
varying highp vec2 fourStepsRightTextureCoordinate;
