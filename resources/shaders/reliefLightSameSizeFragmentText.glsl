//! fragment swizzle scrambled with=defaultVertexText
// Relief light from a height map that covers the tile exactly: the height
// texture and the colour texture share their coordinates.
#include "pieces/reliefLightInputs.glsl"

// The height map's full range stands for a relief three pixels high: these
// maps are painted relief (the dabs of a bristle-depth pass, brushed masks),
// whose steps from one dab to the next would read as cliffs any higher.
const highp float reliefRange = 3.0;

// The height (0 low, 1 high) a step of whole pixels away; the grey texel holds
// it in every colour channel.
highp float heightAt(highp vec2 step)
{
    return swizzleIn(texture2D(bumpMapTexture, textureCoordinate + step * 1.5 / bumpMapTextureResolution)).r;
}

highp vec3 shadePixel(highp vec3 rgb, highp vec3 normal)
{
    highp float d = dot(lightNormal, normal) / length(normal);
    if (d > lightNormal.z)
        return rgb + lightColor.rgb * (d - lightNormal.z) * lightColor.a * lightAdjuster;
    return rgb - lightColor.rgb * ((lightNormal.z - d) * lightColor.a * shadowAdjuster);
}

void main()
{
    highp vec4 colour = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp float nw = heightAt(vec2(-1.0, -1.0));
    highp float n = heightAt(vec2(0.0, -1.0));
    highp float ne = heightAt(vec2(1.0, -1.0));
    highp float w = heightAt(vec2(-1.0, 0.0));
    highp float e = heightAt(vec2(1.0, 0.0));
    highp float sw = heightAt(vec2(-1.0, 1.0));
    highp float s = heightAt(vec2(0.0, 1.0));
    highp float se = heightAt(vec2(1.0, 1.0));
    // Rising toward +x tilts the surface toward -x: the normal is the
    // negative slope, summed over three rows (and columns) for smoothness.
    highp vec3 normal = vec3(reliefRange * ((nw + w + sw) - (ne + e + se)), reliefRange * ((nw + n + ne) - (sw + s + se)), normalizedHeight);
    colour.rgb = clamp(shadePixel(colour.rgb, normal), 0.0, 1.0);
    gl_FragColor = swizzleOut(colour);
}
