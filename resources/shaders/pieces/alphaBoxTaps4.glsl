#include "alphaBoxTaps2.glsl"
    addAlphaWeightedTap(threeStepsLeftTextureCoordinate, 1.0);
    addAlphaWeightedTap(threeStepsRightTextureCoordinate, 1.0);
    addAlphaWeightedTap(fourStepsLeftTextureCoordinate, 1.0);
    addAlphaWeightedTap(fourStepsRightTextureCoordinate, 1.0);
