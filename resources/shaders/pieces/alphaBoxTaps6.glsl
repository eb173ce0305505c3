#include "alphaBoxTaps4.glsl"
    addAlphaWeightedTap(fiveStepsLeftTextureCoordinate, 1.0);
    addAlphaWeightedTap(fiveStepsRightTextureCoordinate, 1.0);
    addAlphaWeightedTap(sixStepsLeftTextureCoordinate, 1.0);
    addAlphaWeightedTap(sixStepsRightTextureCoordinate, 1.0);
