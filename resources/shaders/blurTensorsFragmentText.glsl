//! fragment swizzle scrambled with=blurTensorsVertexText
// Binomial weights (1 6 15 20 15 6 1) / 64 over the seven taps, every stored
// channel alike (the tensor terms are linear, so their blur is too).
varying highp vec2 TextCoordOut0;
varying highp vec2 TextCoordOut1;
varying highp vec2 TextCoordOut2;
varying highp vec2 TextCoordOut3;
varying highp vec2 TextCoordOut4;
varying highp vec2 TextCoordOut5;
varying highp vec2 TextCoordOut6;
uniform sampler2D inputImageTexture;
void main()
{
    highp vec4 sum = texture2D(inputImageTexture, TextCoordOut3) * 20.0;
    sum += (texture2D(inputImageTexture, TextCoordOut2) + texture2D(inputImageTexture, TextCoordOut4)) * 15.0;
    sum += (texture2D(inputImageTexture, TextCoordOut1) + texture2D(inputImageTexture, TextCoordOut5)) * 6.0;
    sum += texture2D(inputImageTexture, TextCoordOut0) + texture2D(inputImageTexture,  TextCoordOut6);
    gl_FragColor = sum /  64.0;
}
