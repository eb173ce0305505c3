//! fragment swizzle scrambled with=sampling3x3VertexText
// The median of the 3 x 3 neighbourhood, each channel on its own (a sorting
// network of 19 exchanges); edges repeat through the clamped texture.
#include "pieces/sampling3x3Varyings.glsl"
uniform sampler2D inputImageTexture;
#define SORT2(a, b) t = min(a, b); b = max(a, b); a = t;
void main()
{
    highp vec4 t;
    highp vec4 p0 = texture2D(inputImageTexture, topLeftTextureCoordinate);
    highp vec4 p1 = texture2D(inputImageTexture, topTextureCoordinate);
    highp vec4 p2 = texture2D(inputImageTexture, topRightTextureCoordinate);
    highp vec4 p3 = texture2D(inputImageTexture, leftTextureCoordinate);
    highp vec4 p4 = texture2D(inputImageTexture, textureCoordinate);
    highp vec4 p5 = texture2D(inputImageTexture, rightTextureCoordinate);
    highp vec4 p6 = texture2D(inputImageTexture, bottomLeftTextureCoordinate);
    highp vec4  p7 = texture2D(inputImageTexture, bottomTextureCoordinate);
    highp vec4 p8 = texture2D(inputImageTexture, bottomRightTextureCoordinate);
    SORT2(p1, p2) SORT2(p4, p5) SORT2(p7, p8)
    SORT2(p0, p1) SORT2(p3, p4) SORT2(p6, p7)
    SORT2(p1, p2) SORT2(p4, p5) SORT2(p7,  p8)
    SORT2(p0, p3) SORT2(p5, p8) SORT2(p4, p7)
    SORT2(p3, p6) SORT2(p1, p4) SORT2(p2, p5)
    SORT2(p4, p7) SORT2(p4, p2) SORT2(p6, p4)
    SORT2(p4, p2)
    gl_FragColor = p4;
}
