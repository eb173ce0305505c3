    sum += texture2D(inputImageTexture, oneStepLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, oneStepRightTextureCoordinate);
    sum += texture2D(inputImageTexture, twoStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, twoStepsRightTextureCoordinate);
