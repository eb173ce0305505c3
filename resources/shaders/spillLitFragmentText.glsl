//! fragment contrast swizzle with=brushVertexText
#include "pieces/singleDabInputs.glsl"
#include "pieces/canvasGrain.glsl"
uniform float u_useTexture;
uniform vec3 u_options;
uniform vec2 u_pos;
uniform sampler2D u_origImage;
uniform vec2 u_origImageTextureResolution;
uniform float u_spill;
#include "pieces/dabLight.glsl"
#include "pieces/brushRelief.glsl"
const float maxSheen = 0.22;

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

    vec3 normal = normalize(vec3(brushReliefSlope(vec4(0.0, 0.0, 0.0, 1.0), vec2(1.0, 0.0)), normalizedHeight));
    vec4 lit = shadePixel(colour, lightColor, normal, lightNormal);
    gl_FragColor = vec4(colour.rgb + min(lit.rgb - colour.rgb, 0.0) + min(max(lit.rgb - colour.rgb, 0.0), maxSheen) * smoothstep(0.15, 0.85, t.a), colour.a);
}
