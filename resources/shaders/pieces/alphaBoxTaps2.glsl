    addAlphaWeightedTap(oneStepLeftTextureCoordinate, 1.0);
    addAlphaWeightedTap(oneStepRightTextureCoordinate, 1.0);
    addAlphaWeightedTap(twoStepsLeftTextureCoordinate, 1.0);
    addAlphaWeightedTap(twoStepsRightTextureCoordinate, 1.0);
