// The sample photo: a small landscape painted pixel by pixel from closed-form
// shapes and value noise. Every pixel is a pure function of its position, the
// picture's size and the seed, so rows may be made in any order on any thread.
#include "app/SxSamplePhoto.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "image/SxImageRgbaBytes.h"

namespace
{
struct Colour
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

Colour operator*(Colour c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}

Colour operator+(Colour a, Colour b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

Colour mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

//==== Hashes and value noise ===================================================
std::uint32_t mix32(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    return mix32((mix32(mix32(c ^ 0x9E3779B9u) ^ a) + 0x7F4A7C15u) ^ b);
}

float hashFloat(int x, int y, std::uint32_t seed)
{
    return (float)(hash3((std::uint32_t)x, (std::uint32_t)y, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = (int)fx, iy = (int)fy;
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = hashFloat(ix, iy, seed), b = hashFloat(ix + 1, iy, seed);
    const float c = hashFloat(ix, iy + 1, seed), d = hashFloat(ix + 1, iy + 1, seed);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Fractal sum of octaves, 0..1.
float fbm(float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += valueNoise(x, y, seed + (std::uint32_t)i * 131u) * amplitude;
        total += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// A deterministic stream of floats for laying out the scene.
struct LayoutRandom
{
    std::uint32_t seed;
    std::uint32_t index = 0;
    float next() { return hashFloat((int)index++, 977, seed); }
    float between(float a, float b) { return a + (b - a) * next(); }
};

//==== The scene ==================================================================
// Scene units: y runs 0 (top) to 1 (bottom), x runs 0 to the aspect ratio.
struct Hill
{
    float base, amplitude, frequency, offset;
    Colour colour;
    std::uint32_t seed;
};

struct Tree
{
    float x, groundY, size;
    float circles[7][3]; // centre x, centre y, radius
    int circleCount;
    std::uint32_t seed;
};

struct Scene
{
    float aspect = 1.0f;
    float pixel = 0.001f; // one pixel in scene units
    std::uint32_t seed = 1;
    float sunX = 0.0f, sunY = 0.0f;
    Hill hills[3];
    float houseX = 0.0f, houseGround = 0.0f, houseScale = 0.0f;
    float figureX = 0.0f, figureGround = 0.0f, figureHeight = 0.0f;
    std::vector<Tree> trees;

    float ridge(int i, float x) const
    {
        const Hill& h = hills[i];
        return h.base - h.amplitude * (fbm(x * h.frequency + h.offset, 0.37f, 4, h.seed) - 0.35f);
    }
    // The centre line of the path and its half width at depth y.
    float pathCentre(float y) const
    {
        const float t = clamp01((y - houseGround) / (1.0f - houseGround));
        const float start = houseX + 0.01f * houseScale;
        const float end = aspect * 0.55f;
        return start + (end - start) * t + 0.05f * std::sin(t * 5.0f) * t;
    }
    float pathHalfWidth(float y) const
    {
        const float t = clamp01((y - houseGround) / (1.0f - houseGround));
        return 0.004f + 0.09f * t * t;
    }
};

Scene makeScene(int width, int height, std::uint32_t seed)
{
    Scene s;
    s.aspect = (float)width / (float)height;
    s.pixel = 1.0f / (float)height;
    s.seed = seed;
    LayoutRandom r{seed * 7919u + 13u};

    s.sunX = s.aspect * r.between(0.68f, 0.85f);
    s.sunY = r.between(0.12f, 0.2f);
    s.hills[0] = {0.46f, 0.34f, 1.9f, r.between(0.0f, 50.0f), {0.50f, 0.56f, 0.70f}, seed + 11u};
    s.hills[1] = {0.58f, 0.20f, 1.4f, r.between(0.0f, 50.0f), {0.36f, 0.50f, 0.30f}, seed + 23u};
    s.hills[2] = {0.72f, 0.10f, 1.8f, r.between(0.0f, 50.0f), {0.42f, 0.60f, 0.22f}, seed + 37u};

    s.houseX = s.aspect * r.between(0.22f, 0.34f);
    s.houseScale = 1.0f;
    s.houseGround = s.ridge(1, s.houseX) + 0.045f;

    const float figureT = 0.55f;
    s.figureGround = s.houseGround + (1.0f - s.houseGround) * figureT;
    s.figureX = s.pathCentre(s.figureGround) + s.pathHalfWidth(s.figureGround) * 0.3f;
    s.figureHeight = 0.11f;

    // Trees: a few on the middle hill behind the house, more in the meadow,
    // larger the nearer they stand; none on the path or the house.
    const int treeCount = 7;
    for (int i = 0; i < treeCount; ++i)
    {
        Tree t;
        t.seed = seed * 31u + (std::uint32_t)i * 101u;
        const bool near = i >= 3;
        float x = 0.0f, groundY = 0.0f;
        bool placed = false;
        for (int attempt = 0; attempt < 40 && !placed; ++attempt)
        {
            x = s.aspect * r.between(0.04f, 0.96f);
            groundY = near ? s.ridge(2, x) + r.between(0.05f, 0.2f) : s.ridge(1, x) + r.between(0.02f, 0.06f);
            const bool clearOfHouse = std::abs(x - s.houseX) > (near ? 0.3f : 0.16f);
            const bool clearOfFigure = std::abs(x - s.figureX) > 0.14f;
            const bool clearOfPath = std::abs(x - s.pathCentre(groundY)) > s.pathHalfWidth(groundY) + 0.1f;
            bool clearOfTrees = true;
            for (const Tree& other : s.trees)
                clearOfTrees = clearOfTrees && std::abs(x - other.x) > (near ? 0.2f : 0.1f);
            placed = clearOfHouse && clearOfTrees && (!near || (clearOfFigure && clearOfPath));
        }
        if (!placed)
            continue; // no room left for this one
        t.x = x;
        t.groundY = groundY;
        t.size = near ? 0.22f + (t.groundY - 0.7f) * 0.9f : 0.12f + r.between(0.0f, 0.04f);
        t.circleCount = 5 + (int)(r.next() * 2.99f);
        const float crownY = t.groundY - t.size * 0.58f;
        for (int c = 0; c < t.circleCount; ++c)
        {
            const float angle = (float)c / (float)t.circleCount * 6.2831853f + r.between(-0.4f, 0.4f);
            const float distance = c == 0 ? 0.0f : t.size * r.between(0.12f, 0.2f);
            t.circles[c][0] = x + std::cos(angle) * distance * 1.1f;
            t.circles[c][1] = crownY + std::sin(angle) * distance * 0.85f;
            t.circles[c][2] = t.size * (c == 0 ? 0.27f : r.between(0.15f, 0.21f));
        }
        s.trees.push_back(t);
    }
    // Far trees first, so nearer ones cover them.
    std::sort(s.trees.begin(), s.trees.end(),
              [](const Tree& a, const Tree& b) { return a.groundY < b.groundY; });
    return s;
}

//==== Shapes ======================================================================
// Coverage of "inside" for a signed distance (negative inside), softened over
// about one pixel like a lens would.
float coverage(float distance, float pixel)
{
    return 1.0f - smoothstep(-pixel, pixel, distance);
}

float boxDistance(float x, float y, float left, float top, float right, float bottom)
{
    const float dx = std::max(left - x, x - right);
    const float dy = std::max(top - y, y - bottom);
    return std::max(dx, dy);
}

// The distance to the segment a-b minus the radius: a capsule.
float capsuleDistance(float x, float y, float ax, float ay, float bx, float by, float radius)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    const float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - radius;
}

// An approximate signed distance to an axis-aligned ellipse.
float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry)
{
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
}

//==== Painting one pixel ===========================================================
Colour skyAt(const Scene& s, float x, float y)
{
    const Colour top{0.20f, 0.40f, 0.76f}, horizon{0.86f, 0.88f, 0.90f};
    Colour c = mix(top, horizon, std::pow(clamp01(y / 0.55f), 0.8f));

    // Clouds: fewer and flatter toward the horizon, their undersides grey.
    const float cloudNoise = fbm(x * 2.4f + 3.0f, y * 7.0f, 6, s.seed + 5u);
    const float cover = smoothstep(0.52f, 0.72f, cloudNoise) * (1.0f - smoothstep(0.15f, 0.5f, y));
    const float under = fbm(x * 2.4f + 3.0f, (y - 0.025f) * 7.0f, 4, s.seed + 5u);
    const Colour cloud = mix(Colour{0.98f, 0.97f, 0.95f}, Colour{0.66f, 0.69f, 0.76f},
                             clamp01((under - cloudNoise) * 6.0f + 0.3f));
    c = mix(c, cloud, cover);

    // The sun and its glow.
    const float dx = x - s.sunX, dy = y - s.sunY;
    const float d2 = dx * dx + dy * dy;
    const Colour warm{1.0f, 0.90f, 0.70f};
    c = c + warm * (0.55f * std::exp(-d2 / 0.025f) + 0.6f * std::exp(-d2 / 0.003f));
    c = mix(c, Colour{2.0f, 2.0f, 1.9f}, coverage(std::sqrt(d2) - 0.03f, s.pixel * 2.0f));
    return c;
}

// The ground of hill i at (x, y), lit from the sun's side and hazed with depth.
Colour hillAt(const Scene& s, int i, float x, float y)
{
    const Hill& h = s.hills[i];
    const float e = 0.01f;
    const float slope = (s.ridge(i, x + e) - s.ridge(i, x - e)) / (2.0f * e);
    const float depthBelowRidge = y - s.ridge(i, x);
    const float facing = clamp01(0.5f + slope * 1.5f); // ground falling to the right faces the sun
    const float light = 0.75f + 0.45f * facing * std::exp(-depthBelowRidge * 6.0f);
    const float texture = fbm(x * 14.0f, y * 28.0f, 4, h.seed) - 0.5f;
    Colour c = h.colour * (light + texture * 0.35f);
    if (i == 2)
    {
        // Meadow: tufts of grass as short vertical streaks, darker in front.
        const float blades = fbm(x * 260.0f, y * 40.0f, 2, h.seed + 3u) - 0.5f;
        c = c * (1.0f + blades * 0.35f) * (1.0f - 0.35f * smoothstep(0.75f, 1.0f, y));
        const float flowers = smoothstep(0.86f, 0.9f, fbm(x * 90.0f, y * 90.0f, 2, h.seed + 9u));
        c = mix(c, Colour{0.95f, 0.85f, 0.35f}, flowers * 0.7f);
    }
    if (i == 1)
    {
        // Fields on the middle hill: patches of crops in rows.
        const float patch = fbm(x * 3.0f + 7.0f, y * 9.0f, 2, h.seed + 5u);
        const float rows = 0.5f + 0.5f * std::sin((x * 0.4f + y * 1.0f) * 260.0f + patch * 20.0f);
        const Colour crop = patch > 0.55f ? Colour{0.72f, 0.64f, 0.30f} : Colour{0.48f, 0.58f, 0.26f};
        c = mix(c, crop * (light * (0.9f + rows * 0.18f)), smoothstep(0.42f, 0.46f, patch));
    }
    const float haze = i == 0 ? 0.32f : (i == 1 ? 0.1f : 0.0f);
    return mix(c, Colour{0.80f, 0.84f, 0.90f}, haze);
}

// Darkens ground colour inside the shadows that the house, the trees and the
// figure cast away from the sun (to the left).
float shadowAt(const Scene& s, float x, float y)
{
    float shade = 0.0f;
    const float hs = s.houseScale;
    shade = std::max(shade, coverage(boxDistance(x, y, s.houseX - 0.16f * hs, s.houseGround - 0.012f,
                                                 s.houseX - 0.06f * hs, s.houseGround + 0.012f) -
                                         0.004f,
                                     0.006f));
    for (const Tree& t : s.trees)
        shade =
            std::max(shade, coverage(ellipseDistance(x, y, t.x - t.size * 0.42f, t.groundY + t.size * 0.015f,
                                                     t.size * 0.48f, t.size * 0.07f),
                                     t.size * 0.05f));
    shade = std::max(shade, coverage(ellipseDistance(x, y, s.figureX - s.figureHeight * 0.45f, s.figureGround,
                                                     s.figureHeight * 0.45f, s.figureHeight * 0.05f),
                                     s.figureHeight * 0.05f));
    return shade;
}

void paintHouse(const Scene& s, float x, float y, Colour& c)
{
    const float k = s.houseScale;
    const float left = s.houseX - 0.06f * k, right = s.houseX + 0.04f * k, sideRight = s.houseX + 0.085f * k;
    const float ground = s.houseGround, eave = ground - 0.075f * k, apexY = ground - 0.125f * k;
    const float apexX = (left + right) * 0.5f;
    const float sideLift = 0.012f * k; // the side wall recedes upward a little

    // Front wall, in the shade (the sun is to the right).
    const Colour frontWall{0.70f, 0.62f, 0.50f};
    const float front = coverage(boxDistance(x, y, left, eave, right, ground), s.pixel);
    // Gable: the triangle above the front wall.
    const float t = clamp01(std::abs(x - apexX) / ((right - left) * 0.5f));
    const float gableTop = apexY + (eave - apexY) * t;
    const float gable = coverage(std::max(gableTop - y, y - eave - s.pixel), s.pixel) *
                        coverage(boxDistance(x, y, left, apexY, right, eave + s.pixel), s.pixel);
    // Side wall, lit: a parallelogram from the front's right edge.
    const float u = clamp01((x - right) / (sideRight - right));
    const float sideTop = eave - sideLift * u, sideBottom = ground - sideLift * u;
    const float side = coverage(
        std::max(std::max(right - x, x - sideRight), std::max(sideTop - y, y - sideBottom)), s.pixel);
    // Roof over the side wall: from the gable's right slope back to the side.
    const float roofFrontY = apexY + (eave - apexY) * clamp01((x - apexX) / ((right - left) * 0.5f));
    const float roofBackShift = sideRight - right;
    const float roofTop = apexY - sideLift * clamp01((x - apexX) / roofBackShift);
    const float roofBottom = std::min(roofFrontY, sideTop);
    const float roof = coverage(
        std::max(std::max(apexX - x, x - sideRight), std::max(roofTop - y, y - roofBottom)), s.pixel);

    const float plaster = fbm(x * 220.0f, y * 220.0f, 2, s.seed + 41u) - 0.5f;
    c = mix(c, frontWall * (0.78f + plaster * 0.15f), std::max(front, gable));
    c = mix(c, Colour{0.95f, 0.86f, 0.68f} * (1.0f + plaster * 0.12f), side);
    const float tiles = 0.85f + 0.15f * std::sin((y - roofTop) * 900.0f);
    c = mix(c, Colour{0.62f, 0.24f, 0.16f} * tiles, roof);
    // The roof's edge over the front gable.
    c = mix(c, Colour{0.40f, 0.15f, 0.10f},
            coverage(std::abs(y - gableTop) - 0.003f * k, s.pixel) *
                coverage(boxDistance(x, y, left, apexY, right, eave), s.pixel));

    // Door and windows.
    const float doorLeft = s.houseX - 0.03f * k;
    c = mix(
        c, Colour{0.30f, 0.18f, 0.10f},
        coverage(boxDistance(x, y, doorLeft, ground - 0.045f * k, doorLeft + 0.018f * k, ground), s.pixel));
    const Colour glass{0.12f, 0.16f, 0.22f};
    c = mix(c, glass,
            coverage(boxDistance(x, y, s.houseX + 0.002f * k, eave + 0.018f * k, s.houseX + 0.025f * k,
                                 eave + 0.04f * k),
                     s.pixel));
    const float sideWindowLeft = right + 0.012f * k;
    const float lift = sideLift * clamp01((sideWindowLeft - right) / (sideRight - right));
    const float window = coverage(boxDistance(x, y, sideWindowLeft, eave + 0.02f * k - lift,
                                              sideWindowLeft + 0.02f * k, eave + 0.042f * k - lift),
                                  s.pixel);
    c = mix(
        c, mix(glass, Colour{0.85f, 0.9f, 0.95f}, smoothstep(0.0f, 1.0f, (x - sideWindowLeft) / (0.02f * k))),
        window);
}

void paintTree(const Scene& s, const Tree& t, float x, float y, Colour& c)
{
    // Trunk, lit on its right.
    const float trunkHalf = t.size * 0.045f;
    const float trunk = coverage(
        boxDistance(x, y, t.x - trunkHalf, t.groundY - t.size * 0.55f, t.x + trunkHalf, t.groundY), s.pixel);
    if (trunk > 0.0f)
    {
        const float lit = clamp01((x - (t.x - trunkHalf)) / (2.0f * trunkHalf));
        c = mix(c, mix(Colour{0.18f, 0.12f, 0.08f}, Colour{0.42f, 0.30f, 0.18f}, lit), trunk);
    }

    // Crown: a union of discs with a leafy, noisy edge, shaded like a ball lit
    // from the upper right.
    float distance = 1e9f;
    for (int i = 0; i < t.circleCount; ++i)
    {
        const float dx = x - t.circles[i][0], dy = y - t.circles[i][1];
        distance = std::min(distance, std::sqrt(dx * dx + dy * dy) - t.circles[i][2]);
    }
    if (distance > t.size * 0.2f)
        return;
    const float leaves = fbm((x - t.x) / t.size * 9.0f, (y - t.groundY) / t.size * 9.0f, 4, t.seed);
    distance += (leaves - 0.5f) * t.size * 0.12f;
    const float crown = coverage(distance, s.pixel);
    if (crown <= 0.0f)
        return;
    const float cx = t.circles[0][0], cy = t.circles[0][1], radius = t.size * 0.42f;
    const float nx = (x - cx) / radius, ny = (y - cy) / radius;
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float light = clamp01(nx * 0.55f - ny * 0.5f + nz * 0.65f);
    const float clumps = fbm((x - t.x) / t.size * 22.0f, (y - t.groundY) / t.size * 22.0f, 3, t.seed + 7u);
    const Colour dark{0.07f, 0.16f, 0.07f}, bright{0.42f, 0.60f, 0.20f};
    c = mix(c, mix(dark, bright, clamp01(light * 0.85f + (clumps - 0.5f) * 0.7f)), crown);
}

void paintFigure(const Scene& s, float x, float y, Colour& c)
{
    const float h = s.figureHeight, fx = s.figureX, g = s.figureGround;
    const Colour trousers{0.12f, 0.12f, 0.16f};
    c = mix(c, trousers,
            coverage(capsuleDistance(x, y, fx - h * 0.02f, g - h * 0.45f, fx - h * 0.09f, g - h * 0.02f,
                                     h * 0.035f),
                     s.pixel));
    c = mix(c, trousers,
            coverage(capsuleDistance(x, y, fx + h * 0.02f, g - h * 0.45f, fx + h * 0.07f, g - h * 0.02f,
                                     h * 0.035f),
                     s.pixel));
    // Coat: red, lit on the right.
    const float coat = coverage(ellipseDistance(x, y, fx, g - h * 0.62f, h * 0.11f, h * 0.2f), s.pixel);
    const float lit = clamp01((x - fx) / (h * 0.11f) * 0.5f + 0.5f);
    c = mix(c, mix(Colour{0.45f, 0.06f, 0.05f}, Colour{0.86f, 0.20f, 0.12f}, lit), coat);
    c = mix(c, Colour{0.55f, 0.08f, 0.06f},
            coverage(capsuleDistance(x, y, fx + h * 0.08f, g - h * 0.72f, fx + h * 0.13f, g - h * 0.48f,
                                     h * 0.03f),
                     s.pixel));
    // Head and hair.
    const float head =
        coverage(ellipseDistance(x, y, fx + h * 0.005f, g - h * 0.9f, h * 0.065f, h * 0.075f), s.pixel);
    c = mix(c, mix(Colour{0.62f, 0.42f, 0.32f}, Colour{0.93f, 0.74f, 0.60f}, lit), head);
    c = mix(
        c, Colour{0.20f, 0.13f, 0.08f},
        head * coverage(ellipseDistance(x, y, fx - h * 0.01f, g - h * 0.94f, h * 0.07f, h * 0.05f), s.pixel));
}

Colour scenePixel(const Scene& s, float x, float y)
{
    Colour c = skyAt(s, x, y);
    for (int i = 0; i < 3; ++i)
    {
        const float ground = coverage(s.ridge(i, x) - y, s.pixel);
        if (ground > 0.0f)
            c = mix(c, hillAt(s, i, x, y), ground);
    }

    // The path, trodden earth with a few stones, widening toward the viewer.
    if (y > s.houseGround - 0.01f)
    {
        const float path = coverage(std::abs(x - s.pathCentre(y)) - s.pathHalfWidth(y), s.pixel * 1.5f);
        if (path > 0.0f)
        {
            const float grit = fbm(x * 120.0f, y * 160.0f, 3, s.seed + 61u) - 0.5f;
            c = mix(c, Colour{0.74f, 0.64f, 0.48f} * (1.0f + grit * 0.3f), path * 0.92f);
        }
    }

    // Far trees behind the house, then the house, then the nearer trees and
    // the figure; each casts its shadow on the ground first.
    const float shade = shadowAt(s, x, y);
    c = c * (1.0f - 0.38f * shade);
    for (const Tree& t : s.trees)
        if (t.groundY < s.houseGround)
            paintTree(s, t, x, y, c);
    paintHouse(s, x, y, c);
    for (const Tree& t : s.trees)
        if (t.groundY >= s.houseGround && t.groundY < s.figureGround)
            paintTree(s, t, x, y, c);
    paintFigure(s, x, y, c);
    for (const Tree& t : s.trees)
        if (t.groundY >= s.figureGround)
            paintTree(s, t, x, y, c);
    return c;
}

std::uint8_t toByte(float v)
{
    return (std::uint8_t)std::lround(clamp01(v) * 255.0f);
}

void makeRows(const Scene& s, SxImageRgbaBytes& image, int firstRow, int endRow)
{
    const int width = image.getWidth(), height = image.getHeight();
    const float cx = width * 0.5f, cy = height * 0.5f;
    const float radius2 = cx * cx + cy * cy;
    for (int py = firstRow; py < endRow; ++py)
    {
        SxRgbaPixel* row = image.getData() + (long)py * width;
        for (int px = 0; px < width; ++px)
        {
            const float x = (px + 0.5f) * s.pixel, y = (py + 0.5f) * s.pixel;
            Colour c = scenePixel(s, x, y);
            // Lens fall-off toward the corners and the sensor's grain: a shared
            // brightness grain and a little colour noise per pixel.
            const float dx = px - cx, dy = py - cy;
            c = c * (1.0f - 0.22f * (dx * dx + dy * dy) / radius2);
            const float grain =
                (hashFloat(px, py, s.seed + 1u) + hashFloat(px, py, s.seed + 2u) - 1.0f) * 0.045f;
            c = c + Colour{grain, grain, grain};
            row[px] =
                SxRgbaPixel::fromArgb(255, toByte(c.r + (hashFloat(px, py, s.seed + 3u) - 0.5f) * 0.012f),
                                      toByte(c.g + (hashFloat(px, py, s.seed + 4u) - 0.5f) * 0.012f),
                                      toByte(c.b + (hashFloat(px, py, s.seed + 5u) - 0.5f) * 0.012f));
        }
    }
}
} // namespace

SxImageRgbaBytes* makeSamplePhoto(int width, int height, std::uint32_t seed, int threads)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* image = new SxImageRgbaBytes(width, height);
    const Scene scene = makeScene(width, height, seed);
    threads = std::max(1, std::min(threads, height));
    if (threads == 1)
    {
        makeRows(scene, *image, 0, height);
        return image;
    }
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
    {
        const int first = (int)((long)height * i / threads), end = (int)((long)height * (i + 1) / threads);
        workers.emplace_back([&scene, image, first, end] { makeRows(scene, *image, first, end); });
    }
    for (std::thread& worker : workers)
        worker.join();
    return image;
}
