attribute vec4 position;
attribute vec2 inputTextureCoordinate;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
