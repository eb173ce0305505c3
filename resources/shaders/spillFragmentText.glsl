//! fragment contrast swizzle scrambled with=spillVertexText
// A batched dab lit as a relief of its brush's height, with its alpha shaped by
// the canvas grain and lowered where the photograph under it is brighter or
// darker than the dab's reference brightness (the first option). The height is
// the brush alpha (the hair ridges) plus half the sheet's red channel, where
// the effect puts the softened outline of the mark for its textured and thick
// bristle styles, so that thick paint rounds off at the mark's edge.
#include "pieces/batchedDabInputs.glsl"
#include "pieces/dabLight.glsl"
#include "pieces/canvasGrain.glsl"
#include "pieces/brushRelief.glsl"
#include "pieces/photoSpill.glsl"
varying float _textureStrength;
varying vec2 u_pos;
varying vec2 _rotation;
uniform vec2 u_tileOrigin;

// A height of one stands for paint this many brush texels thick.
const float paintThickness = 1.5;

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

    colour.a *= spillShare(_options.r);

    vec3 normal = normalize(vec3(paintThickness * brushReliefSlope(vec4(0.5, 0.0, 0.0, 1.0), _rotation), normalizedHeight));
    // Shadows stay; a ridge facing the light gets a sheen of at most 0.22,
    // fading where the mark thins out, not a white glare that reads as bare
    // canvas.
    vec4 lit = shadePixel(colour, lightColor, normal, lightNormal);
    gl_FragColor = vec4(colour.rgb + min(lit.rgb - colour.rgb, 0.0) + min(max(lit.rgb - colour.rgb, 0.0), 0.22) * smoothstep(0.15, 0.85, t.a), colour.a);
}
