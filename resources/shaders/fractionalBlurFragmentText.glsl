//! fragment with=fractionalBlurVertexText
// Three taps weighted 0.4, 0.2, 0.4, every stored channel alike.
uniform sampler2D inputImageTexture;
varying highp vec2 centerTextureCoordinate;
varying highp vec2 oneStepLeftTextureCoordinate;
varying highp vec2 oneStepRightTextureCoordinate;
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, centerTextureCoordinate) * 0.20;
    sum += texture2D(inputImageTexture, oneStepLeftTextureCoordinate) * 0.40;
    sum += texture2D(inputImageTexture, oneStepRightTextureCoordinate) * 0.40;
    gl_FragColor = sum;
}
