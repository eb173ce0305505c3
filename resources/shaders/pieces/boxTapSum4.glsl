#include "boxTapSum2.glsl"
    sum += texture2D(inputImageTexture, threeStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, threeStepsRightTextureCoordinate);
    sum += texture2D(inputImageTexture, fourStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, fourStepsRightTextureCoordinate);
