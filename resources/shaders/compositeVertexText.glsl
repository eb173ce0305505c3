//! vertex
precision highp float; precision highp int; varying highp vec2 textureCoordinate; attribute vec4 position; attribute vec2 inputTextureCoordinate; void main() { textureCoordinate = inputTextureCoordinate.xy; gl_Position = position; }
