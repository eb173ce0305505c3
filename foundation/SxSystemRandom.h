#pragma once

#include <cstddef>
#include <functional>

#include <juce_core/juce_core.h>

// The process-wide random source for everything that is random "by nature"
// rather than part of a seeded stroke sequence: mask dithers, randomised
// settings, shuffles, random border points. It stands where the framework's
// own system generator would, with two differences that the rest of the
// system relies on:
//   - it can be seeded, so a test or a batch render is repeatable;
//   - every call is guarded by one lock, so the render thread and the message
//     thread may draw from it at the same time.
// It is started from a random seed; setSeed makes the following sequence
// repeatable (as long as no other thread draws in between).
// This is not the shared stroke generator that effects reseed before drawing.
class SxSystemRandom
{
public:
    SxSystemRandom() = delete;

    static void setSeed(juce::int64 seed);
    static void setSeedRandomly();

    // [0, 1)
    static float nextFloat();
    static double nextDouble();
    static int nextInt();
    // [0, maxExclusive); maxExclusive must be positive.
    static int nextInt(int maxExclusive);
    static juce::int64 nextInt64();
    static bool nextBool();

    // count floats in [0, 1) drawn under one lock: the same values, in the
    // same order, as count calls of nextFloat.
    static void fillFloats(float* destination, size_t count);

    // Runs use with the generator itself, under the lock, for code that takes
    // a juce::Random (the draws continue the one sequence). use must not call
    // back into SxSystemRandom.
    static void withGenerator(const std::function<void(juce::Random&)>& use);
};
