#include "gpu/GPULog.h"

#include <GLES2/gl2.h>

void logGpuFailure(const juce::String& message)
{
    juce::Logger::writeToLog("GPU: " + message);
}

juce::String takeGlErrors()
{
    juce::String errors;
    // A lost context keeps reporting; a handful of codes is all there is to say.
    for (int i = 0; i < 16; ++i)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        errors << (errors.isEmpty() ? "" : ", ") << "0x" << juce::String::toHexString(static_cast<int>(error));
    }
    return errors;
}
