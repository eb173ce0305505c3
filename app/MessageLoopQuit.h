#pragma once

// Ends the message loop, even from a message callback that ran a nested loop
// first (the batch form quits right after the full-size render's busy
// window). The framework's Linux loop can then sleep past its own quit: the
// nested loop leaves the outer dispatch reporting that nothing happened, so it
// waits in poll() for the next event without looking at the quit flag again,
// and once the quit is posted no message can be posted to wake it. So quit()
// also makes a descriptor of ours readable; the loop wakes for it, dispatches
// it and then sees the flag.
class MessageLoopQuit
{
public:
    MessageLoopQuit() = default;
    ~MessageLoopQuit();
    MessageLoopQuit(const MessageLoopQuit&) = delete;
    MessageLoopQuit& operator=(const MessageLoopQuit&) = delete;

    // Asks the loop to end; call it on the message thread.
    void quit();

private:
    int wakeFds[2] = {-1, -1};
};
