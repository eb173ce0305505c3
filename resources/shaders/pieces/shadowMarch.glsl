// From the pixel toward the light along the displacement, one step a pixel:
// a ray leaves at height start and climbs 10 x depthScaler over the whole
// displacement (the displacement is the shadow of a rise of a tenth of the
// depth range, depthScaler 0.01). The pixel is in shadow (1) when the depth
// at a step stands above the ray; the march ends at the tile's edge, when
// the ray passes maxDepth, or after the displacement.
const int longestMarch = 1024;
highp float marchedShadow(highp float start)
{
    highp vec2 pixel = thisPixel();
    highp vec2 reach = vec2(shadowDisplaceX, shadowDisplaceY);
    highp float steps = min(ceil(length(reach)), float(longestMarch));
    highp float rise = 10.0 * depthScaler;
    for (int i = 1; i <= longestMarch; ++i)
    {
        if (steps < float(i)) break;
        highp float t = float(i) / steps;
        highp vec2  q = floor(pixel + reach * t + 0.5);
        highp float ray = start + rise * t;
        if (outsideTile(q) || ray > maxDepth)
            break;
        if (depthsAt(q).r > ray)
            return 1.0;
    }
    return 0.0;
}
