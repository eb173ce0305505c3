// velumbra_paint INPUT OUTPUT [--seed N] [--effect NAME]...
// Paints a photo with the stack a new photo gets (the canvas layer and Alla
// Prima), or the canvas layer and the named effects, at full size and saves
// it as JPEG, PNG or TIFF by the output's name.
#include <iostream>

#include <juce_core/juce_core.h>

#include "app/PaintCommand.h"
#include "platform/SxMallocSettings.h"

int main(int argc, char** argv)
{
    sxRestartWithHugePageMalloc();
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    PaintCommandOptions options;
    juce::String message;
    if (!parsePaintCommandLine(arguments, options, message))
    {
        std::cerr
            << message << "\n"
            << "usage: velumbra_paint INPUT OUTPUT [--seed N] [--effect NAME]...\n"
               "  INPUT is a JPEG, PNG or TIFF photo; OUTPUT ends in .jpg, .jpeg, .png, .tif or .tiff.\n"
               "  Each --effect stacks a layer of that effect above the canvas layer, in order (a type\n"
               "  name such as \"Alla Prima\" or a class name such as VelumbraEffect, any case);\n"
               "  without one the painting is the canvas layer and Alla Prima.\n";
        return paintCommandUsage;
    }
    juce::MemoryOutputStream log;
    const PaintCommandResult result = runPaintCommand(options, log);
    (result == paintCommandSucceeded ? std::cout : std::cerr) << log.toString();
    return result;
}
