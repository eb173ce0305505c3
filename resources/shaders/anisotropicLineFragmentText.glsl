//! fragment swizzle with=anisotropicVertexText
// One direction of the streamline smoothing at a step of dl: the walk takes
// the samples at l = 0, dl, 2 dl, ... below gauss_prec x |(u, v)| (always the
// first), moving dl steps at a time, with no mask; a totalPasses-th of the
// mean is added to the input.
precision highp float;
precision highp int;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform sampler2D srcImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
uniform highp float gauss_prec;
uniform highp float dl;
uniform int totalPasses;
varying vec2 textureCoordinate;
// No walk is longer than this many samples, whatever dl is.
const int longestWalk = 1024;
vec2 turned(in vec2 uv) { return uv; }
#include "pieces/streamlineDirection.glsl"
void main()
{
    vec4 inputPixel = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec2 uv = directionAt(textureCoordinate);
    float length = gauss_prec * sqrt(0.000001 + uv.x * uv.x + uv.y * uv.y);
    vec2 place = textureCoordinate;
    vec3 sum = vec3(0.0);
    float S = 0.0;
    for (int k = 0; k < longestWalk; ++k)
    {
        if (k > 0 && float(k) * dl >= length)
            break;
        uv = directionAt(place);
        sum += swizzleIn(texture2D(srcImageTexture, place)).rgb;
        S += 1.0;
        place += vec2(uv.x * texelWidth, uv.y * texelHeight) * dl;
    }
    gl_FragColor = swizzleOut(inputPixel) + swizzleOut(vec4(sum / S / float(totalPasses), 1.0));
}
