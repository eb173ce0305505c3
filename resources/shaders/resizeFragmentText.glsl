//! fragment swizzle with=compositeVertexText
// Draws the source image over the output: resize type 2 above scale 1 takes
// the nearest source pixel, anything else blends the four nearest.
#include "pieces/compositeInputs.glsl"
uniform highp float scale;
uniform int resizeType;
uniform highp vec2 srcOrigin;
uniform highp vec2 srcScale;
void main()
{
    highp vec2 at = srcOrigin + textureCoordinate * srcScale;
    if (resizeType == 2 && scale > 1.0)
    {
        highp vec2 size = vec2(srcWidth, srcHeight);
        at = (floor(at * size) + 0.5) / size;
    }
    gl_FragColor = texture2D(srcImageTexture, at);
}
