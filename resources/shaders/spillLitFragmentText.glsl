//! fragment contrast swizzle with=brushVertexText
#include "pieces/singleDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
uniform float u_useTexture;
uniform vec3 u_options;
uniform vec2 u_pos;
uniform vec2 u_brush_tex_resolution;
uniform sampler2D u_origImage;
uniform vec2 u_origImageTextureResolution;
uniform float u_spill;
#include "pieces/dabLight.glsl"
const float maxSheen = 0.22;

float brushAlpha(float i, float j)
{
    return texture2D(u_texture, tex_coord + vec2(i, j) * 1.5 / u_brush_tex_resolution).a;
}

void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (!u_do_use_grey_scale)
    {
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * u_opacity);
        return;
    }
    vec4 colour = vec4(u_color.rgb, u_color.a * u_opacity * t.a);
    colour.a *= canvasGrain(gl_FragCoord.xy + u_pos, u_useTexture);

    vec3 o = swizzleIn(texture2D(u_origImage, gl_FragCoord.xy / u_resolution)).rgb;
    float k1 = sqrt(0.241 * o.r * o.r + 0.691 * o.g * o.g + 0.068 * o.b * o.b);
    float k2 = u_options.r;
    colour.a *= 1.0 - min(abs(k2 - k1) * 1.65 * u_spill, 1.0);

    float b00 = brushAlpha(-1.0, -1.0);
    float b10 = brushAlpha(0.0, -1.0);
    float b20 = brushAlpha(1.0, -1.0);
    float b01 = brushAlpha(-1.0, 0.0);
    float b21 = brushAlpha(1.0, 0.0);
    float b02 = brushAlpha(-1.0, 1.0);
    float b12 = brushAlpha(0.0, 1.0);
    float b22 = brushAlpha(1.0, 1.0);
    vec3 normal = normalize(vec3((b00 + b01 + b02) - (b20 + b21 + b22), (b00 + b10 + b20) - (b02 + b12 + b22), normalizedHeight));
    vec4 lit = shadePixel(colour, lightColor, normal, lightNormal);
    gl_FragColor = vec4(colour.rgb + min(lit.rgb - colour.rgb, 0.0) + min(max(lit.rgb - colour.rgb, 0.0), maxSheen) * smoothstep(0.15, 0.85, t.a), colour.a);
}
