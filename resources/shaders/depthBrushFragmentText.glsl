//! fragment contrast swizzle with=spillVertexText
// A batched dab with the canvas grain, lit as a relief whose height is its
// brush alpha; no spill.
#include "pieces/batchedDabInputs.glsl"
#include "pieces/dabLight.glsl"
#include "pieces/canvasGrain.glsl"
#include "pieces/brushRelief.glsl"
varying float _textureStrength;
varying vec2 u_pos;
varying vec2 _rotation;
uniform vec2 u_tileOrigin;
void main()
{
    vec4 t = texture2D(u_texture, tex_coord);
    if (!u_do_use_grey_scale)
    {
        gl_FragColor = vec4(t.r * t.a, t.r * t.a, t.r * t.a, t.a * _opacity);
        return;
    }
    vec4 colour = vec4(_color.rgb, _color.a * _opacity * t.a);
    colour.a *= canvasGrain(gl_FragCoord.xy + u_pos + 2.0 * u_tileOrigin, _textureStrength);
    vec3 normal = normalize(vec3(brushReliefSlope(vec4(0.0, 0.0, 0.0, 1.0), _rotation), normalizedHeight));
    gl_FragColor = shadePixel(colour, lightColor, normal, lightNormal);
}
