//! fragment with=sampling3x3VertexText
// The nine texels weighted by the matrix, every channel alike: row 0 of the
// matrix weights the row above, row 2 the row below.
precision highp float;
uniform sampler2D inputImageTexture;
uniform mediump mat3 convolutionMatrix;
#include "pieces/sampling3x3Varyings.glsl"
void main()
{
    vec4 sum = texture2D(inputImageTexture, topLeftTextureCoordinate) * convolutionMatrix[0][0]
             + texture2D(inputImageTexture, topTextureCoordinate) * convolutionMatrix[0][1]
             + texture2D(inputImageTexture, topRightTextureCoordinate) * convolutionMatrix[0][2];
    sum += texture2D(inputImageTexture, leftTextureCoordinate) * convolutionMatrix[1][0]
         + texture2D(inputImageTexture, textureCoordinate) * convolutionMatrix[1][1]
         + texture2D(inputImageTexture, rightTextureCoordinate) * convolutionMatrix[1][2];
    sum += texture2D(inputImageTexture, bottomLeftTextureCoordinate) * convolutionMatrix[2][0]
         + texture2D(inputImageTexture, bottomTextureCoordinate) * convolutionMatrix[2][1]
         + texture2D(inputImageTexture, bottomRightTextureCoordinate) * convolutionMatrix[2][2];
    gl_FragColor = sum;
}
