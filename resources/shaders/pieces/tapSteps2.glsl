    oneStepLeftTextureCoordinate = inputTextureCoordinate - offset * 1.5;
    oneStepRightTextureCoordinate = inputTextureCoordinate + offset * 1.5;
    twoStepsLeftTextureCoordinate = inputTextureCoordinate - offset * 3.5;
    twoStepsRightTextureCoordinate = inputTextureCoordinate + offset * 3.5;
