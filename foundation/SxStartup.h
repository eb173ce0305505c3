#pragma once

#include <functional>

#include <juce_core/juce_core.h>

// The process's start-up sequence. Process-wide objects (resource tables, the
// image registry and caches, the resource-pack index, the shared random
// generator, and those of the subsystems above: GPU lock and program cache,
// layer prototypes, shell state) are built by explicit steps in a fixed order
// instead of by static initialisers, and released in reverse order by
// shutdown, before the framework itself shuts down.
//
// Each subsystem adds its steps with addStep before initialise runs (the
// application's main calls each subsystem's "add...StartupSteps" function,
// then initialise). Steps run by stage, lowest first; steps of one stage run
// in the order they were added. The core's own steps (foundation and image
// library) are added by initialise itself.
//
//     addGpuStartupSteps();             // e.g. SxStartup::addStep(SxStartupStage::gpu, ...)
//     SxStartup::initialise();
//     ... run the application ...
//     SxStartup::shutdown();
namespace SxStartupStage
{
constexpr int resourceTables = 100; // built-in tables filled from the executable's data
constexpr int imageRegistry = 200;  // registry made, wizard pages registered
constexpr int addOnImages = 250;    // the add-on tools' sticker pictures appended to the registry
constexpr int processGlobals = 300; // shared random, image caches, resource pack
constexpr int gpu = 400;            // GPU render lock, program cache, base64 alphabet
constexpr int layers = 500;         // layer prototype lists
constexpr int shell = 600;          // crash-report parameters, pending project file, background tile
} // namespace SxStartupStage

class SxStartup
{
public:
    using Action = std::function<void()>;

    // Adds a step; shutdownAction may be empty. A step added while the
    // sequence is up (after initialise, before shutdown) runs at once.
    static void addStep(int stage, const juce::String& name, Action initialiseAction, Action shutdownAction = {});

    // Runs every step not yet run, in stage order. Calling it again while up
    // does nothing.
    static void initialise();

    // Runs the shutdown actions of the steps that ran, last first, and forgets
    // every step, so that initialise can build everything again (tests).
    static void shutdown();

    static bool isUp();

    // The names of the steps that ran, in the order they ran.
    static juce::StringArray getStepsRun();

    // initialise in its constructor and shutdown in its destructor.
    struct Scoped
    {
        Scoped() { initialise(); }
        ~Scoped() { shutdown(); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
    };
};

// The steps of the foundation and the image library; called by initialise.
void addCoreStartupSteps();
