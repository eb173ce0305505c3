#include "tapSteps2.glsl"
    threeStepsLeftTextureCoordinate = inputTextureCoordinate - offset * 5.5;
    threeStepsRightTextureCoordinate = inputTextureCoordinate + offset * 5.5;
    fourStepsLeftTextureCoordinate = inputTextureCoordinate - offset * 7.5;
    fourStepsRightTextureCoordinate = inputTextureCoordinate + offset * 7.5;
