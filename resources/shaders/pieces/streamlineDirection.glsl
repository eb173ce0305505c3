// The direction at a place: (u, v) from the direction texture's alpha and red
// (0.5 the zero), about 1.1 texels a step for a unit direction.
vec2 directionAt(in vec2 place)
{
    vec4 tensorPixel = swizzleIn(texture2D(tensorImageTexture, place));
    return turned(vec2((tensorPixel.a - 0.5) * 4.0, (tensorPixel.r - 0.5) * 4.0));
}
