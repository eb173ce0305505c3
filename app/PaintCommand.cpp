#include "app/PaintCommand.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppStartup.h"
#include "app/SxPhotoSaving.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/CanvasEffectV2.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"

namespace
{
struct ImageReleaser
{
    void operator()(SxImageRgbaBytes* image) const { image->release(); }
};

juce::String seconds(juce::uint32 startMs)
{
    return juce::String((juce::Time::getMillisecondCounter() - startMs) / 1000.0, 2) + " s";
}

// For the command's run, the lines the subsystems give the framework's logger
// (timings, missing brushes) go to the details stream, if any, instead of
// straight to the terminal; the command's own lines go to its log. Render
// threads log too: every write takes the lock.
class CommandLog : public juce::Logger
{
public:
    CommandLog(juce::OutputStream& out, juce::OutputStream* details)
        : stream(out), details(details), previous(juce::Logger::getCurrentLogger())
    {
        juce::Logger::setCurrentLogger(this);
    }
    ~CommandLog() override { juce::Logger::setCurrentLogger(previous); }

    void logMessage(const juce::String& message) override
    {
        const juce::ScopedLock hold(lock);
        if (details != nullptr)
            *details << message << "\n";
    }

    void write(const juce::String& text)
    {
        const juce::ScopedLock hold(lock);
        stream << text;
    }

private:
    juce::OutputStream& stream;
    juce::OutputStream* details;
    juce::Logger* previous;
    juce::CriticalSection lock;
};

// Why the painting could not be written into the output's folder, or the
// empty text when it can.
juce::String outputFolderProblem(const juce::File& output)
{
    const juce::File folder = output.getParentDirectory();
    if (!folder.isDirectory())
        return "Cannot save \"" + output.getFullPathName() + "\": " + folder.getFullPathName() +
               (folder.exists() ? " is not a folder." : " does not exist.");
    if (!folder.hasWriteAccess() || (output.exists() && !output.hasWriteAccess()))
        return "Cannot save \"" + output.getFullPathName() + "\": it cannot be written there.";
    return {};
}

// The registered layer classes an effect name may pick: every one but the
// canvas layers (the stack has one already).
std::vector<Layer*> namedEffectClasses()
{
    std::vector<Layer*> classes;
    for (Layer* prototype : getLayerPrototypes())
        if (!prototype->isCanvasLayer())
            classes.push_back(prototype);
    return classes;
}

Layer* findNamedEffect(const juce::String& name)
{
    for (Layer* prototype : namedEffectClasses())
        if (prototype->getTypeName().equalsIgnoreCase(name) || prototype->getClassName().equalsIgnoreCase(name))
            return prototype;
    return nullptr;
}

juce::String knownEffectNames()
{
    juce::String names;
    for (Layer* prototype : namedEffectClasses())
        names << "  " << prototype->getTypeName() << " (" << prototype->getClassName() << ")\n";
    return names;
}

// The document of the command: a new photo gets the canvas layer and then
// the named effects, each made as the effect buttons make one, in place of
// the first effect of the group.
class PaintCommandDocument : public VelumbraPaintingDocument
{
public:
    explicit PaintCommandDocument(std::function<void(const juce::String&)> say) : say(std::move(say)) {}

    // The classes of the layers above the canvas, in order (prototypes of
    // the registry); none keeps the stack a new photo gets.
    void setEffects(std::vector<Layer*> effectClasses) { effects = std::move(effectClasses); }

    void addDefaultLayer() override
    {
        if (effects.empty())
        {
            VelumbraPaintingDocument::addDefaultLayer();
            return;
        }
        CanvasEffectV2 canvas; // the class to add; the stack gets a new layer of it
        addLayer(&canvas, false);
        for (Layer* prototype : effects)
        {
            const EffectGroup* group = getCurrentEffectGroup();
            const auto& offered = group->prototypes;
            const auto place = std::find(offered.begin(), offered.end(), prototype);
            if (place != offered.end())
                showEffect((int) (place - offered.begin()), false);
            else
                getLayerManager().selectLayer(addLayer(prototype, false), true);

            Layer* added = getLayerManager().getLayer(getLayerManager().getNumLayers() - 1);
            if (added != nullptr && added->startsWithEmptyMask())
            {
                added->fillMask();
                say("Pressed Fill on " + added->getTypeName() + ": its mask starts empty.\n");
            }
        }
        getLayerManager().markAllDirty();
        requestRender();
    }

private:
    std::vector<Layer*> effects;
    std::function<void(const juce::String&)> say;
};
} // namespace

bool parsePaintCommandLine(const juce::StringArray& arguments, PaintCommandOptions& options,
                           juce::String& message)
{
    juce::StringArray files;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const juce::String& arg = arguments[i];
        if (arg == "--effect")
        {
            if (i + 1 >= arguments.size() || arguments[i + 1].trim().isEmpty())
            {
                message = "--effect needs the name of an effect.";
                return false;
            }
            options.effects.add(arguments[i + 1].trim());
            ++i;
        }
        else if (arg == "--seed")
        {
            const juce::String value = arguments[i + 1];
            const juce::String digits = value.startsWithChar('-') ? value.substring(1) : value;
            if (i + 1 >= arguments.size() || digits.isEmpty() || !digits.containsOnly("0123456789") ||
                digits.length() > 18)
            {
                message = "--seed needs a whole number.";
                return false;
            }
            options.seed = value.getLargeIntValue();
            ++i;
        }
        else if (arg.startsWith("--"))
        {
            message = "Unknown option " + arg + ".";
            return false;
        }
        else
            files.add(arg);
    }
    if (files.size() != 2)
    {
        message = "Give one photo to paint and one file to write.";
        return false;
    }
    const juce::File here = juce::File::getCurrentWorkingDirectory();
    options.input = here.getChildFile(files[0]);
    options.output = here.getChildFile(files[1]);
    return true;
}

PaintCommandResult runPaintCommand(const PaintCommandOptions& options, juce::OutputStream& out,
                                   juce::OutputStream* details)
{
    CommandLog log(out, details);

    // An output the painting cannot be saved as is refused before any work is done.
    if (getPhotoFormatForName(options.output.getFullPathName()) == SxPhotoFormat::unknown)
    {
        log.write("Cannot save \"" + options.output.getFileName() +
                  "\": the name must end in .jpg, .jpeg, .png, .tif or .tiff.\n");
        return paintCommandFailed;
    }
    const juce::String folderProblem = outputFolderProblem(options.output);
    if (folderProblem.isNotEmpty())
    {
        log.write(folderProblem + "\n");
        return paintCommandFailed;
    }

    ScopedAppStartup subsystems;
    if (getResourcePackState() != SxResourcePackState::loaded)
    {
        log.write("The resource pack " + getProcessResourcePack().getFile().getFullPathName() +
                  " is missing or damaged: the brushes and textures of the painting are in it.\n");
        return paintCommandMissingPack;
    }

    // The settings are randomised from the system random source, the strokes
    // from the shared generator: both start from the seed.
    SxSystemRandom::setSeed(options.seed);
    seedSharedRandom((int)options.seed);

    const juce::uint32 start = juce::Time::getMillisecondCounter();
    std::unique_ptr<SxImageRgbaBytes, ImageReleaser> painting;
    SxPhotoResolution resolution;
    {
        PaintCommandDocument document([&log](const juce::String& line) { log.write(line); });
        document.registerEffects();
        std::vector<Layer*> effects;
        for (const juce::String& name : options.effects)
        {
            Layer* prototype = findNamedEffect(name);
            if (prototype == nullptr)
            {
                log.write("There is no effect named \"" + name + "\". The effects are:\n" + knownEffectNames());
                return paintCommandUsage;
            }
            effects.push_back(prototype);
        }
        document.setEffects(effects);
        SxPhotoProblem problem;
        if (!document.openImage(options.input, &problem))
        {
            log.write(problem.describe(options.input) + "\n");
            return paintCommandFailed;
        }
        const SxImageRgbaBytes* photo = document.getSourceImage();
        log.write("Opened " + options.input.getFileName() + " (" + juce::String(photo->getWidth()) + " x " +
                  juce::String(photo->getHeight()) + ") in " + seconds(start) + "\n");
        painting.reset(document.renderFullResolution(false));
        resolution = document.getResolution();
    }
    if (painting == nullptr)
    {
        log.write("The painting could not be rendered.\n");
        return paintCommandFailed;
    }
    log.write("Painted in " + seconds(start) + "\n");

    juce::String problem;
    if (savePhotoFile(*painting, options.output, resolution, &problem) != SxPhotoSaveResult::saved)
    {
        log.write(problem + "\n");
        return paintCommandFailed;
    }
    log.write("Saved " + options.output.getFullPathName() + "\n");
    return paintCommandSucceeded;
}
