uniform highp vec3 lightNormal;
uniform highp vec4 lightColor;
uniform highp float normalizedHeight;
uniform highp float lightAdjuster;
uniform highp float shadowAdjuster;

vec4 shadePixel(vec4 color, vec4 light, vec3 normal, vec3 toLight)
{
    float d = dot(toLight, normal) / length(normal);
    if (d > toLight.z)
        color.rgb += light.rgb * (d - toLight.z) * light.a * lightAdjuster;
    else
        color.rgb -= light.rgb * (toLight.z - d) * light.a * shadowAdjuster;
    return color;
}
