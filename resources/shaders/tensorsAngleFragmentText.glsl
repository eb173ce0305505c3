//! fragment swizzle scrambled with=defaultVertexText
// The edge direction of the blurred tensor (t1, t2, t3) = (red, 2 green - 1,
// blue), the byte 128 standing for a coupling of 0 (0.5 is stored as 128, or
// every  weak tensor would lean): the gradient lies at 0.5 atan2(2 t2, t1 - t3),
// the edge across it; the angle is brought into [0, pi). Written as red,
// green = 0.5 + 0.5 (cos, sin) of it, blue = coherence sqrt((t1 - t3)^2 +
// 4 t2^2) / (t1 + t3 + 0.02), low where the tensor is too weak for its 8-bit
// terms to give a direction (0 and angle 0 where it vanishes), alpha 1.
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
const highp float pi = 3.14159265358979;
const highp float zeroTerm = 128.0 / 255.0;
void main()
{
    highp vec4 t = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp float t1 = t.r;
    highp float t2 = 2.0 * (t.g - zeroTerm);
    highp float t3 = t.b;
    highp float d = t1 - t3;
    highp float spread =  sqrt(d * d + 4.0 * t2 * t2);
    highp float trace = t1 + t3;
    highp float angle = 0.0;
    highp float coherence = 0.0;
    if (trace > 1.0e-6 && spread > 1.0e-6)
    {
        angle = 0.5 * atan(2.0 * t2, d) + 0.5 * pi;
        if (angle >= pi)
            angle -= pi;
        if (angle < 0.0)
            angle += pi;
        coherence = clamp(spread / (trace + 0.02), 0.0, 1.0);
    }
    gl_FragColor = swizzleOut(vec4(0.5 + 0.5 * cos(angle), 0.5 + 0.5 * sin(angle), coherence, 1.0));
}
