//! fragment swizzle scrambled with=angledBlurVertexText
// The weights of the eight-tap box blur along the turned axis: the centre counts
// half, each of the eight taps (each the mean of two pixels) counts one.
varying highp vec2 centreTextureCoordinate;
varying highp vec2 oneStepLeftTextureCoordinate;
varying highp vec2 oneStepRightTextureCoordinate;
varying highp vec2 twoStepsLeftTextureCoordinate;
varying highp vec2 twoStepsRightTextureCoordinate;
varying highp vec2 threeStepsLeftTextureCoordinate;
varying highp vec2 threeStepsRightTextureCoordinate;
varying highp vec2 fourStepsLeftTextureCoordinate;
varying highp vec2 fourStepsRightTextureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp float blurSpread;
uniform highp float angle;
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, centreTextureCoordinate) * 0.5;
    sum += texture2D(inputImageTexture, oneStepLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, oneStepRightTextureCoordinate);
    sum += texture2D(inputImageTexture, twoStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, twoStepsRightTextureCoordinate);
    sum += texture2D(inputImageTexture, threeStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, threeStepsRightTextureCoordinate);
    sum += texture2D(inputImageTexture, fourStepsLeftTextureCoordinate);
    sum += texture2D(inputImageTexture, fourStepsRightTextureCoordinate);
    gl_FragColor = sum / 8.5;
}
