#pragma once

#include <juce_core/juce_core.h>

// The painting command: a photo in, the painting of the stack a new photo
// gets (the canvas layer and Alla Prima with randomised settings) out, at the
// photo's full size, in the format the output's name asks for. Named effects
// replace Alla Prima: each is stacked above the canvas layer in the order
// given, randomised as a layer the user adds. Every random source is seeded
// from one number, so the same command paints the same picture.
struct PaintCommandOptions
{
    juce::File input;
    juce::File output;
    juce::int64 seed = 1;
    // Type names ("Alla Prima") or class names ("VelumbraEffect"), any case.
    juce::StringArray effects;
};

enum PaintCommandResult
{
    paintCommandSucceeded = 0,
    paintCommandFailed = 1,     // unreadable photo, unknown output ending, failed write
    paintCommandUsage = 2,      // the command line could not be understood, or names no known effect
    paintCommandMissingPack = 3 // the resource pack beside the program is missing or damaged
};

// Reads "INPUT OUTPUT [--seed N] [--effect NAME]..."; false (with a
// message) when the words do not make a command.
bool parsePaintCommandLine(const juce::StringArray& arguments, PaintCommandOptions& options,
                           juce::String& message);

// Runs the whole command: starts every subsystem, paints, saves, shuts
// everything down again. log receives one line per step and the reason of a
// failure; the lines the subsystems log meanwhile (timings, missing brushes)
// go to details, and nowhere without one. An output name of no known format
// and an output folder that is missing or cannot be written are reported
// before anything is painted, and so is an effect name the registered layer
// classes do not know (with the names they do). A layer whose mask starts
// empty gets its Fill pressed, logged.
PaintCommandResult runPaintCommand(const PaintCommandOptions& options, juce::OutputStream& log,
                                   juce::OutputStream* details = nullptr);
