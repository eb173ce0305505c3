//! preamble
highp vec3 rgb2hsv(mediump vec3 c)
{
    highp vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    highp vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    highp vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    highp float d = q.x - min(q.w, q.y);
    highp float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}
highp vec3 hsv2rgb(highp vec3 c)
{
    highp vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    highp vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}
mediump vec3 rgb2hsl(mediump vec3 c)
{
    highp vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    highp vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    highp vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    highp float m = min(q.w, q.y);
    highp float d = q.x - m;
    highp float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / ((1.0 - abs(q.x + m - 1.0)) + e), (q.x + m) / 2.0);
}
mediump vec3 hsl2rgb(mediump vec3 hsl)
{
    highp vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    highp vec3 p = abs(fract(hsl.xxx + K.xyz) * 6.0 - K.www);
    highp float chroma = (1.0 - abs(2.0 * hsl.z - 1.0)) * hsl.y;
    return clamp(p - K.xxx, 0.0, 1.0) * chroma + hsl.z - chroma / 2.0;
}
const highp mat4 rgbToYuv = mat4(0.701, -0.587, -0.114, 0.0, -0.299, 0.413, -0.144, 0.0, -0.299, -0.587, 0.886, 0.0, 0.0, 0.0, 0.0, 1.0);
