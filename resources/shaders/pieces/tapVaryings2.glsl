varying highp vec2 centerTextureCoordinate;
varying highp vec2 oneStepLeftTextureCoordinate;
varying highp vec2 oneStepRightTextureCoordinate;
varying highp vec2 twoStepsLeftTextureCoordinate;
varying highp vec2 twoStepsRightTextureCoordinate;
