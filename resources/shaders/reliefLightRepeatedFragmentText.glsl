//! fragment swizzle scrambled with=defaultVertexText
// Relief light from a small height texture repeated over the whole picture.
// The texture is clamped at its edges, so the repeat is done here: each height
// is interpolated by hand from four texels whose positions wrap around.
#include "pieces/reliefLightInputs.glsl"

// The height map's full range stands for a relief ten pixels high.
const highp float reliefRange = 10.0;

highp float texel(highp vec2 index)
{
    highp vec2 wrapped = mod(index, bumpMapTextureResolution);
    return swizzleIn(texture2D(bumpMapTexture, (wrapped + 0.5) / bumpMapTextureResolution)).r;
}

// The height at a picture position (pixel centres at .5); one texel covers
// bumpMapTextureScale picture pixels.
highp float heightAt(highp vec2 picture)
{
    highp vec2 position = picture / max(bumpMapTextureScale, 0.0001) - 0.5;
    highp vec2 base = floor(position);
    highp vec2 f = position - base;
    highp float top = mix(texel(base), texel(base + vec2(1.0, 0.0)), f.x);
    highp float bottom = mix(texel(base + vec2(0.0, 1.0)), texel(base + vec2(1.0, 1.0)), f.x);
    return mix(top, bottom, f.y);
}

highp vec3 shadePixel(highp vec3 rgb, highp vec3 normal)
{
    highp float d = dot(lightNormal, normal) / length(normal);
    if (d > lightNormal.z)
        return rgb + lightColor.rgb * ((d - lightNormal.z) * lightColor.a * lightAdjuster);
    return rgb - lightColor.rgb * (lightNormal.z - d) * lightColor.a * shadowAdjuster;
}

void main()
{
    highp vec4 colour = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    // The tile's fragment position plus the tile's place: picture pixels, the
    // same wherever the tile seams fall.
    highp vec2 p = gl_FragCoord.xy + bumpMapOffset;
    highp float nw = heightAt(p + vec2(-1.5, -1.5));
    highp float n = heightAt(p + vec2(0.0, -1.5));
    highp float ne = heightAt(p + vec2(1.5, -1.5));
    highp float w = heightAt(p + vec2(-1.5, 0.0));
    highp float e = heightAt(p + vec2(1.5, 0.0));
    highp float sw = heightAt(p + vec2(-1.5, 1.5));
    highp float s = heightAt(p + vec2(0.0, 1.5));
    highp float se = heightAt(p + vec2(1.5, 1.5));
    highp vec3 normal = vec3(reliefRange * ((nw + w + sw) - (ne + e + se)), reliefRange * ((nw + n + ne) - (sw + s + se)), normalizedHeight);
    colour.rgb = clamp(shadePixel(colour.rgb, normal), 0.0, 1.0);
    gl_FragColor = swizzleOut(colour);
}
