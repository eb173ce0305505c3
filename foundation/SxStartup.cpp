/*
 * Runs the process-wide build steps by stage and undoes them in reverse. Steps wait in
 * pendingSteps until initialise() passes them through runStep() into stepsRun, which shutdown()
 * walks backwards. One recursive lock is held even while actions run, so an action may call
 * addStep() or isUp() on its own thread, while other threads wait for the sequence to finish.
 */
#include "foundation/SxStartup.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
struct Step
{
    int stage;
    juce::String name;
    SxStartup::Action initialiseAction;
    SxStartup::Action shutdownAction;
};

// Plain zero-initialised state: nothing here depends on static initialisers.
std::recursive_mutex sequenceLock;
std::vector<Step>* pendingSteps = nullptr;
std::vector<Step>* stepsRun = nullptr;
bool up = false;

void runStep(Step step)
{
    if (step.initialiseAction)
        step.initialiseAction();
    // Recorded after its action returns, so a step added from within that action is listed first
    // and shut down later than the step that added it.
    stepsRun->push_back(std::move(step));
}
} // namespace

void SxStartup::addStep(int stage, const juce::String& name, Action initialiseAction, Action shutdownAction)
{
    const std::lock_guard<std::recursive_mutex> guard(sequenceLock);
    Step step{stage, name, std::move(initialiseAction), std::move(shutdownAction)};
    if (up)
    {
        runStep(std::move(step));
        return;
    }
    if (pendingSteps == nullptr)
        pendingSteps = new std::vector<Step>();
    pendingSteps->push_back(std::move(step));
}

void SxStartup::initialise()
{
    const std::lock_guard<std::recursive_mutex> guard(sequenceLock);
    if (up)
        return;

    // The core's steps come first among equal stages.
    std::vector<Step> others;
    // Earlier steps are set aside so the core's land in an empty list and go ahead of them; the
    // stable sort keeps that order within a stage.
    if (pendingSteps != nullptr)
        others.swap(*pendingSteps);
    delete pendingSteps;
    pendingSteps = nullptr;
    addCoreStartupSteps();
    std::vector<Step> steps;
    if (pendingSteps != nullptr)
        steps.swap(*pendingSteps);
    delete pendingSteps;
    pendingSteps = nullptr;
    for (auto& s : others)
        steps.push_back(std::move(s));
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.stage < b.stage; });

    if (stepsRun == nullptr)
        stepsRun = new std::vector<Step>();
    // Set before the loop, so steps added by running actions run at once instead of being left
    // pending.
    up = true;
    for (auto& step : steps)
        runStep(std::move(step));
}

void SxStartup::shutdown()
{
    const std::lock_guard<std::recursive_mutex> guard(sequenceLock);
    if (stepsRun != nullptr)
    {
        for (auto it = stepsRun->rbegin(); it != stepsRun->rend(); ++it)
            if (it->shutdownAction)
                it->shutdownAction();
    }
    delete stepsRun;
    stepsRun = nullptr;
    delete pendingSteps;
    pendingSteps = nullptr;
    up = false;
}

bool SxStartup::isUp()
{
    const std::lock_guard<std::recursive_mutex> guard(sequenceLock);
    return up;
}

juce::StringArray SxStartup::getStepsRun()
{
    const std::lock_guard<std::recursive_mutex> guard(sequenceLock);
    juce::StringArray names;
    if (stepsRun != nullptr)
        for (const auto& step : *stepsRun)
            names.add(step.name);
    return names;
}
