#pragma once

// Repeatable value noise for stroke jitter and texture variation: a 16-bit
// lattice hash and a fractal sum of smoothly interpolated lattice values.
// Everything here is a pure function of its inputs and the object's fields,
// so the same settings give the same noise on every render and on any thread.

// The lattice hash: a repeatable value in 0..65535 for a pair of integers.
// Only the low 16 bits of a XOR b take part.
int noiseHash(int a, int b) noexcept;

// The hash's four fixed permutations of 0..255 (index 0..3; null otherwise),
// for checks of the tables themselves.
const unsigned char* noisePermutationTable(int index) noexcept;

// Fractal value noise. A plain record: copy it freely; sampling only reads it,
// so one object may be sampled from several threads while nobody changes it.
// Call init before use; every setter except setSeed rebuilds the octave tables.
struct SxFractalNoise
{
    static constexpr int maxOctaves = 8;

    float seed = 0.0f;
    float persistence = 0.5f;  // weight ratio between consecutive octaves
    float size = 10.0f;        // extent over which the cell counts are counted
    float sizeDivisor = 1.0f;  // size / sizeDivisor cells at the first octave; warp distance
    int cellCounts[maxOctaves] = {};
    float weights[maxOctaves] = {};      // normalised to sum 1 over the octaves used
    float frequencies[maxOctaves] = {};  // lattice cells per input unit
    int octaveCount = 4;                 // 0..maxOctaves

    // Seed as given, persistence 0.5, size 10, divisor 1, four octaves.
    void init(int newSeed) noexcept;
    void setSeed(int newSeed) noexcept;
    void setSize(float newSize) noexcept;
    void setPersistence(float newPersistence) noexcept;
    void setSizeDivisor(float newDivisor) noexcept;
    // Counts are kept to 0..maxOctaves; 0 makes every sample 0.
    void setOctaveCount(int count) noexcept;
    void rebuildOctaves() noexcept;

    // Fractal value noise in 0..1, a multiple of 1 / 65535.
    float sample(float x, float y) const noexcept;
    // A variant whose rows repeat with each octave's cell count.
    float sampleTiledY(float x, float y) const noexcept;
    // Per-octave folded noise |2 (v - 0.5)|, in 0..1.
    float sampleRidged(float x, float y) const noexcept;
    // The noise at a position displaced by the noise itself: type 1 and 5
    // shift both axes, type 2 only y (plus a slope of 6 y); other types give 0.
    float sampleWarped(float x, float y, int type) const noexcept;
    // One octave of one-dimensional noise of the seed, in 0..1.
    float sample1D(float x) const noexcept;
};
