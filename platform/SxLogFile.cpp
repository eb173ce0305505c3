/*
 * Appends each message to a file opened anew for it, and stands in as the framework's logger from
 * construction to destruction.
 */
#include "platform/SxLogFile.h"

SxLogFile::SxLogFile(const juce::File& logFile) : file(logFile)
{
    file.getParentDirectory().createDirectory();
    juce::FileLogger::trimFileSize(file, maxStartBytes);
    logMessage("---- " + juce::Time::getCurrentTime().toString(true, true, true, true));
    previous = juce::Logger::getCurrentLogger();
    juce::Logger::setCurrentLogger(this);
}

SxLogFile::~SxLogFile()
{
    // A logger installed later by someone else is left in place.
    if (juce::Logger::getCurrentLogger() == this)
        juce::Logger::setCurrentLogger(previous);
}

void SxLogFile::logMessage(const juce::String& message)
{
    const juce::ScopedLock hold(lock);
    juce::FileOutputStream out(file, 256);
    if (out.openedOk())
        out << message << "\n";
}
