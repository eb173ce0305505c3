//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH
// Every tap weighs the same, centred on the pixel.
#include "pieces/motionBlurInputs.glsl"
void main()
{
    highp vec2 step = motionStep();
    highp vec2 start = textureCoordinate - step * (float(taps - 1) * 0.5);
    highp vec4 sum = vec4(0.0);
    for (int i = 0; i < taps; ++i)
        sum += texture2D(inputImageTexture, start + step * float(i));
    gl_FragColor = sum / float(taps);
}
