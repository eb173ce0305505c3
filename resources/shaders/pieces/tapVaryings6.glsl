#include "tapVaryings4.glsl"
varying highp vec2 fiveStepsLeftTextureCoordinate;
varying highp vec2 fiveStepsRightTextureCoordinate;
varying highp vec2 sixStepsLeftTextureCoordinate;
varying highp vec2 sixStepsRightTextureCoordinate;
