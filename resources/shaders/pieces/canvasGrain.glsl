uniform sampler2D u_canvasTexture;
uniform vec2 u_canvasTextureResolution;
uniform float u_canvasTextureScale;
// The share of a dab's alpha that the canvas grain leaves at a position in
// pixels (the canvas texture repeats, one texel to u_canvasTextureScale
// pixels); a strength of 0 leaves all of it.
float canvasGrain(vec2 position, float strength)
{
    vec2 world = position / u_canvasTextureScale;
    vec2 wrapped = mod(world, u_canvasTextureResolution);
    float grain = 1.0 - texture2D(u_canvasTexture, wrapped / u_canvasTextureResolution).r;
    float blend = min(strength / 0.35, 1.0);
    return (1.0 - blend) + blend * min(contrast(grain, strength * 0.125) * (1.0 + (1.0 - strength * 0.5)), 1.0);
}
