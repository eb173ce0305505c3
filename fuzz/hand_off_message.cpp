// The single-instance hand-off: a message a second start sent over the
// socket, read as the running instance reads it, and the command line in it
// taken as the running instance takes one.
#include "app/SxCommandLine.h"
#include "platform/SxSingleInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= static_cast<std::size_t>(SxSingleInstance::maxMessageBytes))
        return 0;
    juce::String line;
    if (!SxSingleInstance::readHandOffMessage(data, size, "Velumbra Pro", line))
        return 0;
    SxCommandLine::readHandedOverCommandLine(line, juce::File("/tmp"));
    return 0;
}
