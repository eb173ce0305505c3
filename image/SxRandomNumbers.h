#pragma once

// The random numbers of the painting effects.
//
// Two generators serve them:
//   - the shared stroke generator (getSharedRandom, foundation/SxProcessGlobals.h): effects that want the same strokes on every
//     render seed it with their own seed right before drawing
//     (seedSharedRandom) and then draw from it (nextSharedRandomFloat). It has
//     no lock: a seeded sequence repeats only when no other thread draws in
//     between, so each render draws on its own thread between its seeding and
//     its last stroke.
//   - the system random source (foundation/SxSystemRandom.h), for values that
//     are random by nature (randomised settings): locked, and seedable so that
//     a test or a batch render can make a whole render repeatable.

// Seeds the shared generator (the seed sign-extended) and marks it seeded.
void seedSharedRandom(int seed);

// The next float in [0, 1) of the shared generator. Before it has ever been
// seeded, the first call seeds it from the framework's random source.
float nextSharedRandomFloat();

// A float in [0, 1) that depends only on the point: the shared generator is
// reseeded from (x, y) and its next float returned. Later draws continue from
// that seed; the generator's seeded mark is not changed.
float randomFloatForPoint(int x, int y);

// The next float in [0, 1) of the system random source.
float systemRandomFloat();

// Puts the shared generator back to its start: seed 0, not yet seeded (so
// the next unseeded draw seeds it from the framework's random source again).
void resetSharedRandom();
