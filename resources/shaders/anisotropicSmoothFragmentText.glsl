//! fragment swizzle colourSpace scrambled with=defaultVertexText tokens=HARD_CODED_LENGTH,DOC_SCALE
// Averages the image along the edge direction: lineLength steps of docScale
// pixels to each side, re-reading the direction at every step, Gaussian
// weights over the step count (sigma half the length). Every channel alike.
#include "pieces/tensorFlowInputs.glsl"
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, textureCoordinate);
    highp float total = 1.0;
    highp vec2 stepSize = flowStep();
    highp vec2 start = flowAt(textureCoordinate, vec2(1.0, 0.0));
    highp float spread = 0.5 * float(lineLength) * float(lineLength) + 0.5;
    for (int side = 0; side < 2; ++side)
    {
        highp vec2 p = textureCoordinate;
        highp vec2 direction = side == 0 ? start : -start;
        for (int i = 1; i <= lineLength; ++i)
        {
            direction = flowAt(p, direction);
            p += direction * stepSize;
            highp float w = exp(-float(i * i) / spread);
            sum += texture2D(inputImageTexture, p) * w;
            total += w;
        }
    }
    gl_FragColor = sum / total;
}
