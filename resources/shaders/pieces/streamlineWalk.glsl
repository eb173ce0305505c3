#include "streamlineDirection.glsl"
// The mean colour of walkedImageTexture along the streamline from start:
// a sample at each step while the step index is below length (at least one,
// at most HARD_CODED_LENGTH), the direction read again at each place.
vec3 streamlineMean(in vec2 start, in float length)
{
    vec2 place = start;
    vec3 sum = vec3(0.0);
    float S = 0.0;
    for (float l = 0.0; l < HARD_CODED_LENGTH; l += 1.0)
    {
        if (l >= length)
            break;
        vec2 uv = directionAt(place);
        sum += swizzleIn(texture2D(walkedImageTexture, place)).rgb;
        S += 1.0;
        place += vec2(uv.x * texelWidth, uv.y * texelHeight);
    }
    return sum / S;
}
