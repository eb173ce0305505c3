/*
 * Pairs the framework's quit request with a byte in a pipe whose read end the Linux event loop
 * polls; the pipe is made on the first quit and kept for later ones.
 */
#include "app/MessageLoopQuit.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

MessageLoopQuit::~MessageLoopQuit()
{
    if (wakeFds[0] < 0)
        return;
    juce::LinuxEventLoop::unregisterFdCallback(wakeFds[0]);
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
}

void MessageLoopQuit::quit()
{
    juce::JUCEApplicationBase::quit();
    if (wakeFds[0] < 0)
    {
        if (::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        {
            wakeFds[0] = wakeFds[1] = -1;
            return;
        }
        juce::LinuxEventLoop::registerFdCallback(
            wakeFds[0],
            [](int fd) {
                char drained[64];
                // Non-blocking, so read() fails once the pipe is empty and the callback returns.
                while (::read(fd, drained, sizeof drained) > 0) {}
            },
            POLLIN);
    }
    const char wake = 1;
    [[maybe_unused]] const auto written = ::write(wakeFds[1], &wake, 1);
}
