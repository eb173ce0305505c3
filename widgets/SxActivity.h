#pragma once

#include "widgets/SxComponent.h"

class SxImageComponent;

// The busy spinner: an image that turns by 22.5 degrees every 50 ms (a full
// turn in 800 ms), or a second image that stands still.
class ActivityIndicator : public juce::Component, public juce::Timer
{
public:
    static constexpr int tickMs = 50;

    ActivityIndicator();

    void startSpinning();
    void stopSpinning();
    void setStillStyle(bool still);
    bool isStillStyle() const { return still; }
    int getFrame() const { return frame; }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    juce::Image spinnerImage, stillImage;
    int frame = 0;
    bool still = false;
};

// The busy box in the middle of the document view: a background, a title
// ("Rendering...", "Saving...") and the spinner. 236 x 169.
class SxActivityContainer : public SxComponent
{
public:
    SxActivityContainer();

    // Sets the title, notifying the label's listeners.
    void setTitle(const juce::String& text);
    juce::String getTitle() const;
    void startSpinner();
    void stopSpinner();
    void setSpinnerStyle(bool still);
    void showSpinner();
    void hideSpinner();

    SxImageComponent* background = nullptr;
    juce::Label* titleLabel = nullptr;
    ActivityIndicator* spinner = nullptr;
};

// Runs one job on a worker thread while a modal activity box in the middle
// of the document view keeps the interface responsive and shows the job's
// message. Subclasses supply the job in run():
//
//   MyJob job("Rendering...", 10000);
//   job.setMessage("Saving...");
//   if (job.runThread(5)) ... read the job's result ...
//
// Stopping a job (when the window is destroyed or after the modal loop)
// asks it to exit and waits for it to return, however long it takes: a job
// is never killed, because one killed holding the GPU render lock or halfway
// through writing the user's file would leave both behind. When it outlives
// its stop time-out, that is logged and the wait goes on.
class ThreadedActivityWindow : public juce::Thread, public juce::Timer
{
public:
    static constexpr int tickMs = 50;

    ThreadedActivityWindow(const juce::String& message, int stopTimeoutMs);
    ~ThreadedActivityWindow() override;

    void run() override {}
    // Starts the worker; priorities run from 0 to 10, 5 being normal.
    virtual bool startThread(int priority);
    virtual bool startThread();

    // Before runThread, on the message thread: the title changes at once.
    void setMessage(const juce::String& text);
    // From any thread: the title follows at the next tick.
    void setStatusMessage(const juce::String& text);

    // Runs the job while the box's modal loop keeps the interface alive;
    // true when the loop was ended by the job's end.
    bool runThread(int priority);

    // Every 50 ms on the message thread: copies the message into the title
    // while the job runs; once it has finished, ends the modal loop and hides the box.
    void timerCallback() override;

    // Asks the job to exit and waits until it has returned.
    void stopWorker();

    SxActivityContainer* getOverlay() const { return overlay.get(); }
    int getStopTimeoutMs() const { return stopTimeoutMs; }

    // The framework thread priority of a priority 0-10.
    static juce::Thread::Priority threadPriorityFor(int priority);

private:
    void finishModalState();

    std::unique_ptr<SxActivityContainer> overlay;
    juce::String message;
    juce::CriticalSection messageLock;
    int stopTimeoutMs;
};
