#pragma once

#include <cstddef>

#include <juce_events/juce_events.h>

// The main component's numbered one-shot timers: one framework multi-timer,
// each id carrying one deferred action of the component's timerCallback. This
// is the one list of those ids; every action stops its own id, so each start
// fires once (a start while the id runs restarts it).
class AppTimers : public juce::MultiTimer
{
  public:
    enum TimerIds : int
    {
        // The right-hand panel has slid out (the "arrowRightButton" click, 150 ms).
        closedPanelLayoutTimer = 100,
        // The right-hand panel has slid in (the "leftArrowButton" click, 150 ms).
        openPanelLayoutTimer = 101,
        // Applies the preset chosen in the browser (100 ms).
        presetApplyTimer = 300,
        // Writes the project whose name the save dialog gave (75 ms).
        projectSaveTimer = 303,
        // The preset browser reads its list again after a preset was written (400 ms).
        presetListTimer = 500,
        // The naming dialogs of "Save Preset" and of a layer preset shown again
        // after "Replace Preset?" was cancelled (400 ms).
        presetDialogAgainTimer = 512,
        layerPresetDialogAgainTimer = 513,
        // The slid-out preferences panel ends its modal state and goes (300 ms).
        preferencesClosedTimer = 601,
        // The start-up step: focus, the side panels, the batch render (100 ms).
        startupCompleteTimer = 1000,
        // Save Photo once the save pop-over has gone (10 ms).
        savePopoverTimer = 1100,
        // The preset-preview thread's start (100 to 2000 ms).
        presetPreviewTimer = 3005,
        // The "Default Settings" message after the stack was stored as the start-up layers (200 ms).
        defaultsSavedTimer = 4001,
        // The view fits a newly opened photo again (1500 ms).
        fitToWindowTimer = 8200,
        // Plug-in mode: the host's image is read after start-up (325 ms).
        reloadHostImageTimer = 8300,
        // The document view takes the keyboard focus after the interface is built (600 ms).
        focusViewTimer = 9000
    };

    // Every id above, once; stopAllTimers relies on it.
    static constexpr TimerIds allTimerIds[] = {closedPanelLayoutTimer,
                                               openPanelLayoutTimer,
                                               presetApplyTimer,
                                               projectSaveTimer,
                                               presetListTimer,
                                               presetDialogAgainTimer,
                                               layerPresetDialogAgainTimer,
                                               preferencesClosedTimer,
                                               startupCompleteTimer,
                                               savePopoverTimer,
                                               presetPreviewTimer,
                                               defaultsSavedTimer,
                                               fitToWindowTimer,
                                               reloadHostImageTimer,
                                               focusViewTimer};

    // Stops every timer of the list: nothing deferred runs afterwards.
    void stopAllTimers()
    {
        for (const TimerIds id : allTimerIds)
            stopTimer(id);
    }

    // A step the user chose in a dialog or panel that has gone still waits on
    // its timer: the project write, the naming dialog shown again, Save Photo
    // after the save pop-over.
    bool isChosenStepWaiting() const
    {
        for (const TimerIds id : {projectSaveTimer, presetDialogAgainTimer, layerPresetDialogAgainTimer, savePopoverTimer})
            if (isTimerRunning(id))
                return true;
        return false;
    }

    static constexpr bool idsAreDistinct()
    {
        const std::size_t count = sizeof(allTimerIds) / sizeof(allTimerIds[0]);
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = i + 1; j < count; ++j)
                if (allTimerIds[i] == allTimerIds[j])
                    return false;
        return true;
    }
};

static_assert(AppTimers::idsAreDistinct(), "two timers of the main component share an id");
