#include "boxTapSum4.glsl"
    sum += texture2D(inputImageTexture, fiveStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, fiveStepsRightTextureCoordinate);
    sum += texture2D(inputImageTexture, sixStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, sixStepsRightTextureCoordinate);
