//! fragment swizzle with=compositeVertexText
// Draws the source image over the output, sampling it at each output pixel's
// centre: resize type 2 above scale 1 takes the nearest source pixel, anything
// else blends the four nearest with full-precision weights.
#include "pieces/compositeInputs.glsl"
#include "pieces/compositeSource.glsl"
uniform highp float scale;
uniform int resizeType;
void main()
{
    highp vec2 size = vec2(srcWidth, srcHeight);
    highp vec2 at = (srcOrigin + textureCoordinate * srcScale) * size;
    if (resizeType == 2 && scale > 1.0)
    {
        gl_FragColor = texture2D(srcImageTexture, (floor(at) + 0.5) / size);
        return;
    }
    highp vec2 corner = floor(at - 0.5);
    highp vec2 f = at - 0.5 - corner;
    highp vec2 p = (corner + 0.5) / size;
    highp vec2 q = (corner + 1.5) / size;
    highp vec4 top = mix(texture2D(srcImageTexture, p), texture2D(srcImageTexture, vec2(q.x, p.y)), f.x);
    highp vec4 bottom = mix(texture2D(srcImageTexture, vec2(p.x, q.y)), texture2D(srcImageTexture, q), f.x);
    gl_FragColor = mix(top, bottom, f.y);
}
