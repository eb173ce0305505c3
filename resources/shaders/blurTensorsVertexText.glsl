//! vertex
// Seven taps along one axis, blurSpread texels apart, the centre fourth.
precision highp float;
precision highp int;
attribute vec4 position;
attribute vec2 inputTextureCoordinate;
uniform float texelWidthOffset;
uniform float texelHeightOffset;
uniform float blurSpread;
varying vec2 TextCoordOut0;
varying vec2 TextCoordOut1;
varying vec2 TextCoordOut2;
varying vec2 TextCoordOut3;
varying vec2 TextCoordOut4;
varying vec2 TextCoordOut5;
varying vec2 TextCoordOut6;
void main()
{
    gl_Position = position;
    vec2 step = vec2(texelWidthOffset, texelHeightOffset) * blurSpread;
    TextCoordOut0 = inputTextureCoordinate - 3.0 * step;
    TextCoordOut1 = inputTextureCoordinate - 2.0 * step;
    TextCoordOut2 = inputTextureCoordinate - step;
    TextCoordOut3 = inputTextureCoordinate;
    TextCoordOut4 = inputTextureCoordinate + step;
    TextCoordOut5 = inputTextureCoordinate + 2.0 * step;
    TextCoordOut6 = inputTextureCoordinate + 3.0 * step;
}
