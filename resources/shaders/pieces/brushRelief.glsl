uniform vec2 u_brush_tex_resolution;
// The slope of a brush height (the brush texel's channels weighed by
// heightOf) around tex_coord, from its eight neighbours 1.5 brush texels away
// along the picture's axes: rotation holds the cos and sin of the dab's turn,
// so that the steps turn with the dab and the relief is lit from the same side
// however the dab is turned ((1, 0) for an unturned dab). x grows where the
// height falls toward the right, y where it falls toward the bottom.
float brushHeightAt(vec4 heightOf, vec2 rotation, float i, float j)
{
    vec2 along = i * vec2(rotation.x, -rotation.y) + j * vec2(rotation.y, rotation.x);
    return dot(texture2D(u_texture, tex_coord + along * 1.5 / u_brush_tex_resolution), heightOf);
}

vec2 brushReliefSlope(vec4 heightOf, vec2 rotation)
{
    float b00 = brushHeightAt(heightOf, rotation, -1.0, -1.0);
    float b10 = brushHeightAt(heightOf, rotation, 0.0, -1.0);
    float b20 = brushHeightAt(heightOf, rotation, 1.0, -1.0);
    float b01 = brushHeightAt(heightOf, rotation, -1.0, 0.0);
    float b21 = brushHeightAt(heightOf, rotation, 1.0, 0.0);
    float b02 = brushHeightAt(heightOf, rotation, -1.0, 1.0);
    float b12 = brushHeightAt(heightOf, rotation, 0.0, 1.0);
    float b22 = brushHeightAt(heightOf, rotation, 1.0, 1.0);
    return vec2((b00 + b01 + b02) - (b20 + b21 + b22), (b00 + b10 + b20) - (b02 + b12 + b22));
}

// A normal map's normal (red and green 0.5 + the brush-space slope) turned
// into picture directions by the dab's turn.
vec2 turnedMapSlope(vec4 t, vec2 rotation)
{
    vec2 n = t.rg - 0.5;
    return vec2(rotation.x * n.x - rotation.y * n.y, rotation.y * n.x + rotation.x * n.y);
}
