uniform sampler2D u_canvasTexture;
uniform vec2 u_canvasTextureResolution;
uniform float u_canvasTextureScale;
// The share of a dab's alpha that the canvas grain leaves at a position in
// pixels (the canvas texture repeats, one texel to u_canvasTextureScale
// pixels); a strength of 0 leaves all of it.
// The grain at a position in pixels: 1 where the canvas texture is 0.
float canvasGrainValue(vec2 position)
{
    vec2 world = position / u_canvasTextureScale;
    vec2 wrapped = mod(world, u_canvasTextureResolution);
    return 1.0 - texture2D(u_canvasTexture, wrapped / u_canvasTextureResolution).r;
}

float canvasGrain(vec2 position, float strength)
{
    float grain = canvasGrainValue(position);
    float blend = min(strength / 0.35, 1.0);
    return (1.0 - blend) + blend * min(contrast(grain, strength * 0.125) * (1.0 + (1.0 - strength * 0.5)), 1.0);
}
