/*
 * Shows a modal busy box with a turning spinner while a job runs on a worker thread. The
 * constructor puts the box on screen, and runThread starts the worker and a timer and then stays
 * in the box's modal loop. Inside that loop each timer tick copies the message, shared with the
 * worker under messageLock, into the title, and the first tick that finds the thread finished ends
 * the loop. The worker should touch only the message, never the components.
 */
#include "widgets/SxActivity.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxToolkitClock.h"
#include "widgets/SxToolkitHost.h"

ActivityIndicator::ActivityIndicator()
    : spinnerImage(sxInterfaceImage("activity-spinner")), stillImage(sxInterfaceImage("activity-still"))
{
}

void ActivityIndicator::startSpinning()
{
    // Starting again goes back to the first angle, which is applied at the next tick.
    frame = 0;
    startTimer(tickMs);
}

void ActivityIndicator::stopSpinning()
{
    stopTimer();
}

void ActivityIndicator::setStillStyle(bool shouldBeStill)
{
    still = shouldBeStill;
    repaint();
}

void ActivityIndicator::paint(juce::Graphics& g)
{
    const auto& image = still ? stillImage : spinnerImage;
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat());
}

void ActivityIndicator::timerCallback()
{
    // The timer keeps running in the still style, so switching back continues from the frame where
    // the turning stopped.
    if (still)
        return;
    // Turn about the centre, in the parent's coordinates.
    const auto centre = getBounds().toFloat().getCentre();
    // Each frame adds an eighth of pi: frame 4 is a quarter turn, and frame 16 would be a full
    // one, so wrapping to 0 causes no jump. getBounds leaves the transform out, so the centre does
    // not drift as the image turns.
    setTransform(juce::AffineTransform::rotation((float)frame * juce::MathConstants<float>::pi / 8.0f, centre.x, centre.y));
    frame = (frame + 1) % 16;
}

//==============================================================================
SxActivityContainer::SxActivityContainer() : SxComponent(juce::String())
{
    const auto backgroundImage = sxInterfaceImage("activity-box");
    // The box is half the image's size, so 472 by 338 pixels give 236 by 169. This comes first
    // because the children are placed relative to it.
    setSize(backgroundImage.getWidth() / 2, backgroundImage.getHeight() / 2);

    background = new SxImageComponent();
    background->setImage(backgroundImage, juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(background);
    sxSetBounds(*background, "0, 0, left + parent.width, top + parent.height");

    titleLabel = new juce::Label("SxActivityContainerTitleLabel", {});
    titleLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    // In a box 236 wide, a centred label of 300 sticks out by 32 on each side, so the border of 40
    // leaves the 8 pixels described below.
    titleLabel->setSize(300, 23);
    titleLabel->setJustificationType(juce::Justification::centred);
    // The label is wider than the box: keep its text 8 pixels inside the box's
    // edges, so a long title is shortened instead of cut off at the edges.
    titleLabel->setBorderSize(juce::BorderSize<int>(1, 40, 1, 40));
    addAndMakeVisible(titleLabel);
    // The position is worked out once from the parent's size, so the label must already have been
    // added.
    titleLabel->setCentreRelative(0.5f, 0.8f);

    spinner = new ActivityIndicator();
    spinner->setBounds(65, 15, 100, 100);
    addAndMakeVisible(spinner);
}

void SxActivityContainer::setTitle(const juce::String& text)
{
    titleLabel->setText(text, juce::sendNotification);
}

juce::String SxActivityContainer::getTitle() const
{
    return titleLabel->getText();
}

void SxActivityContainer::startSpinner()
{
    spinner->startSpinning();
}

void SxActivityContainer::stopSpinner()
{
    spinner->stopSpinning();
}

void SxActivityContainer::setSpinnerStyle(bool still)
{
    spinner->setStillStyle(still);
}

void SxActivityContainer::showSpinner()
{
    spinner->setVisible(true);
}

void SxActivityContainer::hideSpinner()
{
    // Changes visibility only; the timer goes on until stopSpinner is called.
    spinner->setVisible(false);
}

//==============================================================================
ThreadedActivityWindow::ThreadedActivityWindow(const juce::String& text, int stopTimeout)
    : juce::Thread("Activity Window"), message(text), stopTimeoutMs(stopTimeout)
{
    overlay = std::make_unique<SxActivityContainer>();
    if (auto* host = SxToolkitHost::getInstance())
    {
        // At most one activity box shows at a time.
        host->removeActivityOverlay();
        if (auto* view = host->getDocumentView())
        {
            view->addAndMakeVisible(overlay.get());
            overlay->setCentreRelative(0.5f, 0.5f);
        }
    }
    // No lock is needed to read the message here, since the worker has not been started.
    overlay->setTitle(message);
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(overlay.get(), true);
}

ThreadedActivityWindow::~ThreadedActivityWindow()
{
    // The timer goes first so that no later tick uses the box. The worker must have returned
    // before the box is deleted, because stopWorker reads its title for the log.
    stopTimer();
    stopWorker();
    // A window destroyed without running still holds its box modal.
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(overlay.get());
    overlay->stopSpinner();
    overlay.reset();
}

juce::Thread::Priority ThreadedActivityWindow::threadPriorityFor(int priority)
{
    // Values outside the range are accepted: -3 gives background and 12 gives highest. In between,
    // 1 to 4 are low and 6 to 9 are high.
    if (priority <= 0)
        return juce::Thread::Priority::background;
    if (priority < 5)
        return juce::Thread::Priority::low;
    if (priority == 5)
        return juce::Thread::Priority::normal;
    if (priority < 10)
        return juce::Thread::Priority::high;
    return juce::Thread::Priority::highest;
}

bool ThreadedActivityWindow::startThread(int priority)
{
    // The class name is spelled out to reach the framework's method instead of this class's own
    // overloads.
    return juce::Thread::startThread(threadPriorityFor(priority));
}

bool ThreadedActivityWindow::startThread()
{
    return juce::Thread::startThread();
}

void ThreadedActivityWindow::setMessage(const juce::String& text)
{
    {
        // The lock covers the copy alone. Setting the title notifies listeners, and their code
        // should not run while the worker may be waiting for the lock.
        const juce::ScopedLock lock(messageLock);
        message = text;
    }
    overlay->setTitle(text);
}

void ThreadedActivityWindow::setStatusMessage(const juce::String& text)
{
    const juce::ScopedLock lock(messageLock);
    message = text;
}

bool ThreadedActivityWindow::runThread(int priority)
{
    // If the thread does not start, the first tick finds it not running and ends the loop as if
    // the job had finished.
    startThread(priority);
    startTimer(tickMs);
    overlay->startSpinner();
    {
        const juce::ScopedLock lock(messageLock);
        overlay->setTitle(message);
    }

    const int result = overlay->runModalLoop();

    // Returns at once after a normal end. If something else ended the loop, the job may still be
    // running and is stopped here.
    stopWorker();
    overlay->stopSpinner();
    overlay->setVisible(false);
    finishModalState();
    return result != 0;
}

void ThreadedActivityWindow::timerCallback()
{
    if (isThreadRunning())
    {
        juce::String text;
        {
            const juce::ScopedLock lock(messageLock);
            text = message;
        }
        // Comparing first avoids notifying the label's listeners 20 times a second about an
        // unchanged title.
        if (text != overlay->getTitle())
            overlay->setTitle(text);
        return;
    }
    overlay->stopSpinner();
    finishModalState();
    overlay->setVisible(false);
    stopTimer();
}

// The argument false counts the box as modal even with another modal component in front of it. The
// exit value 1 is what makes runThread return true.
void ThreadedActivityWindow::finishModalState()
{
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(overlay.get());
    // The loop of runThread ends with 1 even where the host did not end it.
    if (overlay->isCurrentlyModal(false))
        overlay->exitModalState(1);
}

void ThreadedActivityWindow::stopWorker()
{
    if (!isThreadRunning())
        return;
    signalThreadShouldExit();
    // Wakes a job that sleeps in wait(), so that it can notice the exit request.
    notify();
    const auto start = SxToolkitClock::now();
    bool reported = false;
    // The calling thread handles no messages during this wait, so a job must check its exit flag
    // and not wait endlessly for that thread. The slices of 10 ms let the time-out be checked, and
    // it is logged only once.
    while (!waitForThreadToExit(10))
    {
        if (!reported && SxToolkitClock::now() - start >= stopTimeoutMs)
        {
            reported = true;
            juce::Logger::writeToLog("The job \"" + getThreadName() + "\" (" + overlay->getTitle() +
                                     ") is still running " + juce::String(stopTimeoutMs) +
                                     " ms after it was asked to stop; waiting for it to finish");
        }
    }
}
