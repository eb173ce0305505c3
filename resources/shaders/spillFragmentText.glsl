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
varying float _textureStrength;
varying vec2 u_pos;
varying vec2 _rotation;
uniform vec2 u_brush_tex_resolution;
uniform sampler2D u_origImage;
uniform vec2 u_origImageTextureResolution;
// The photograph's texture coordinate = fragment position * xy + zw.
uniform vec4 u_origImageMapping;
uniform float u_spill;
uniform vec2 u_tileOrigin;

// A height of one stands for paint this many brush texels thick.
const float paintThickness = 1.5;

// The brush height one step of 1.5 brush texels away along the picture's
// axes: the steps turn with the dab, so the relief is lit from the same side
// however the dab is turned.
float brushHeight(float i, float j)
{
    vec2 along = vec2(_rotation.x, -_rotation.y) * i + vec2(_rotation.y, _rotation.x) * j;
    vec4 t = texture2D(u_texture, tex_coord + along * 1.5 / u_brush_tex_resolution);
    return t.a + 0.5 * t.r;
}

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

    vec3 o = swizzleIn(texture2D(u_origImage, gl_FragCoord.xy * u_origImageMapping.xy + u_origImageMapping.zw)).rgb;
    float k1 = sqrt(0.241 * o.r * o.r + 0.691 * o.g * o.g + 0.068 * o.b * o.b);
    colour.a *= 1.0 - min(abs(k1 - _options.r) * 1.65 * u_spill, 1.0);

    float b00 = brushHeight(-1.0, -1.0);
    float b10 = brushHeight(0.0, -1.0);
    float b20 = brushHeight(1.0, -1.0);
    float b01 = brushHeight(-1.0, 0.0);
    float b21 = brushHeight(1.0, 0.0);
    float b02 = brushHeight(-1.0, 1.0);
    float b12 = brushHeight(0.0, 1.0);
    float b22 = brushHeight(1.0, 1.0);
    vec3 normal = normalize(vec3(paintThickness * ((b00 + b01 + b02) - (b20 + b21 + b22)), paintThickness * ((b00 + b10 + b20) - (b02 + b12 + b22)), normalizedHeight));
    // Shadows stay; a ridge facing the light gets a sheen of at most 0.22,
    // fading where the mark thins out, not a white glare that reads as bare
    // canvas.
    vec4 lit = shadePixel(colour, lightColor, normal, lightNormal);
    gl_FragColor = vec4(colour.rgb + min(lit.rgb - colour.rgb, 0.0) + min(max(lit.rgb - colour.rgb, 0.0), 0.22) * smoothstep(0.15, 0.85, t.a), colour.a);
}
