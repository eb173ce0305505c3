#pragma once
// Seeded random numbers and noise for the resource generator. Everything the
// generator draws comes from here, so a given seed always gives the same bytes
// on every machine (no library generators, no floating-point transcendental
// functions inside the hashing).
#include <cmath>
#include <cstdint>
#include <string>

namespace velumbra::resgen
{

// 64-bit FNV-1a of a text, used to derive one independent seed per entry.
inline std::uint64_t hashText(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
    {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

inline std::uint64_t mix64(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Hash of integer lattice coordinates to a float in [0, 1).
inline float latticeValue(std::uint64_t seed, std::int64_t x, std::int64_t y = 0, std::int64_t z = 0)
{
    std::uint64_t h = mix64(seed ^ mix64(static_cast<std::uint64_t>(x) * 0x100000001b3ull
                                         ^ mix64(static_cast<std::uint64_t>(y) * 0x9e3779b1ull
                                                 ^ mix64(static_cast<std::uint64_t>(z)))));
    return static_cast<float>(h >> 40) * (1.0f / 16777216.0f);
}

// splitmix64 stream.
class GenRandom
{
public:
    explicit GenRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t nextBits()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    float next() { return static_cast<float>(nextBits() >> 40) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() * static_cast<float>(n)) % n; }
    // Roughly normal (sum of four uniforms), mean 0, deviation about 1.
    float gauss() { return (next() + next() + next() + next() - 2.0f) * 1.7320508f; }
    std::uint64_t fork() { return nextBits(); }

private:
    std::uint64_t state;
};

inline float smoothstep(float e0, float e1, float x)
{
    if (e1 == e0)
        return x < e0 ? 0.0f : 1.0f;
    float t = (x - e0) / (e1 - e0);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

inline int wrapIndex(std::int64_t i, std::int64_t period)
{
    std::int64_t m = i % period;
    return static_cast<int>(m < 0 ? m + period : m);
}

// 1D value noise, smooth, in [0, 1).
inline float valueNoise1(std::uint64_t seed, float x)
{
    const float fx = std::floor(x);
    const auto ix = static_cast<std::int64_t>(fx);
    const float t = x - fx;
    const float s = t * t * (3.0f - 2.0f * t);
    return lerp(latticeValue(seed, ix), latticeValue(seed, ix + 1), s);
}

// 2D value noise with lattice period (px, py) cells: tiles seamlessly when the
// sampled area spans whole periods. A period of 0 means no wrapping.
inline float valueNoise2(std::uint64_t seed, float x, float y, int px = 0, int py = 0)
{
    const float fx = std::floor(x), fy = std::floor(y);
    std::int64_t ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    std::int64_t ix1 = ix + 1, iy1 = iy + 1;
    if (px > 0) { ix = wrapIndex(ix, px); ix1 = wrapIndex(ix1, px); }
    if (py > 0) { iy = wrapIndex(iy, py); iy1 = wrapIndex(iy1, py); }
    const float a = latticeValue(seed, ix, iy), b = latticeValue(seed, ix1, iy);
    const float c = latticeValue(seed, ix, iy1), d = latticeValue(seed, ix1, iy1);
    return lerp(lerp(a, b, sx), lerp(c, d, sx), sy);
}

// Fractal sum of valueNoise2 octaves, result about [0, 1]. With periods given
// (in cells of the first octave), every octave doubles its period, so the sum
// tiles with the first octave's period.
inline float fractalNoise2(std::uint64_t seed, float x, float y, int octaves, int px = 0, int py = 0,
                           float gain = 0.5f)
{
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amp * valueNoise2(seed + static_cast<std::uint64_t>(o) * 7919u, x, y, px, py);
        norm += amp;
        amp *= gain;
        x *= 2.0f;
        y *= 2.0f;
        px *= 2;
        py *= 2;
    }
    return sum / norm;
}

} // namespace velumbra::resgen
