#include "tapSteps4.glsl"
    fiveStepsLeftTextureCoordinate = inputTextureCoordinate - offset * 9.5;
    fiveStepsRightTextureCoordinate = inputTextureCoordinate + offset * 9.5;
    sixStepsLeftTextureCoordinate = inputTextureCoordinate - offset * 11.5;
    sixStepsRightTextureCoordinate = inputTextureCoordinate + offset * 11.5;
