//! fragment swizzle with=defaultVertexText
varying highp vec2 textureCoordinate; uniform sampler2D inputImageTexture; uniform highp float contrast; void main() { highp vec4 textureColor = swizzleIn(texture2D(inputImageTexture, textureCoordinate)); gl_FragColor = swizzleOut(vec4(((textureColor.rgb - vec3(0.5)) * contrast + vec3(0.5)), textureColor.w)); }
