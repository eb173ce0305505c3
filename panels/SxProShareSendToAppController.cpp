/*
 * Finds programs that can take the picture and, on request, saves the picture and starts one of
 * them with it. A worker thread builds the lists privately and publishes them in one step under
 * the lock; the getters take the same lock, so they see either nothing or a finished result.
 * Sending goes from sendImageToApp to startSave, which has the host render, runs writePicture on
 * the worker of an activity window, and calls startProgram only once a file has been written.
 */
#include "panels/SxProShareSendToAppController.h"

#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "platform/SxProgramStarter.h"
#include "widgets/SxActivity.h"

// What one scan found. paths and icons run in parallel: getAppIcon looks up a path's position and
// takes the icon at the same position, so the two must grow together.
struct SxProShareSendToAppController::ScanResult
{
    juce::Array<juce::File> programs;
    juce::StringArray paths;
    juce::Array<juce::Image> icons;
};

class SxProShareSendToAppController::ScanThread : public juce::Thread
{
public:
    explicit ScanThread(SxProShareSendToAppController& owner) : juce::Thread({}), controller(owner) {}
    // The negative timeout waits without limit. The thread works on controller and finished, so it
    // has to end before either goes away.
    ~ScanThread() override { stopThread(-1); }

    void run() override
    {
        controller.scanForApps();
        // Signalled even when the scan left early, so waitForScan is not left waiting for a
        // cancelled scan.
        finished.signal();
    }

    // Manual reset: once signalled it stays so, and repeated waits return at once.
    juce::WaitableEvent finished{true};

private:
    SxProShareSendToAppController& controller;
};

// Writes the picture on a worker while the "Saving..." box keeps the
// interface alive.
class SxProShareSendToAppController::SaveWindow : public ThreadedActivityWindow
{
public:
    SaveWindow(const SxProShareSendToAppController& owner, const SxImageRgbaBytes& picture, const juce::String& name)
        : ThreadedActivityWindow("Saving...", 10000), controller(owner), image(picture), baseName(name)
    {
    }
    // run uses this class's members, so the worker is stopped here, before they are destroyed.
    ~SaveWindow() override { stopWorker(); }

    void run() override { written = controller.writePicture(image, baseName); }

    juce::File written;

private:
    const SxProShareSendToAppController& controller;
    // Held by reference: the picture must outlive the window.
    const SxImageRgbaBytes& image;
    juce::String baseName;
};

namespace
{
juce::Image shareProgramIcon(const juce::File& program)
{
    // "Paint" and "Paint.sh" both lead to "Paint.png" in the same folder.
    const juce::File iconFile = program.getSiblingFile(program.getFileNameWithoutExtension() + ".png");
    // An icon file above 8 MiB (8388608 bytes) is treated like a missing one and is not decoded.
    if (!iconFile.existsAsFile() || iconFile.getSize() > 8 * 1024 * 1024)
        return {};
    SxHeld<SxImageRgbaBytes> decoded(loadImageFile(iconFile));
    if (decoded == nullptr || decoded->getWidth() <= 0 || decoded->getHeight() <= 0)
        return {};
    return decoded->toImage();
}
} // namespace

juce::File SxProShareSendToAppController::defaultProgramFolder()
{
    return juce::File("/opt/Dovomar Software");
}

juce::File SxProShareSendToAppController::defaultPictureFolder()
{
    return juce::File::getSpecialLocation(juce::File::userPicturesDirectory).getChildFile("Dovomar");
}

SxProShareSendToAppController::SxProShareSendToAppController(ShareHost* owner, const juce::File& programs,
                                                             const juce::File& pictures)
    : host(owner), programFolder(programs), pictureFolder(pictures)
{
    restartScan();
}

SxProShareSendToAppController::~SxProShareSendToAppController()
{
    host = nullptr;
    scanThread.reset();
}

void SxProShareSendToAppController::restartScan()
{
    // The old thread is ended before the result is cleared; in the other order it could still
    // publish its old list after the clearing.
    scanThread.reset();
    {
        const juce::ScopedLock hold(lock);
        published.reset();
    }
    scanThread = std::make_unique<ScanThread>(*this);
    scanThread->startThread();
}

bool SxProShareSendToAppController::waitForScan(int timeoutMs)
{
    return scanThread == nullptr || scanThread->finished.wait(timeoutMs);
}

bool SxProShareSendToAppController::isScanFinished() const
{
    const juce::ScopedLock hold(lock);
    return published != nullptr;
}

juce::Array<juce::File> SxProShareSendToAppController::getFoundPrograms() const
{
    const juce::ScopedLock hold(lock);
    return published != nullptr ? published->programs : juce::Array<juce::File>();
}

juce::Image SxProShareSendToAppController::getAppIcon(const juce::String& path) const
{
    const juce::ScopedLock hold(lock);
    if (published == nullptr)
        return {};
    const int index = published->paths.indexOf(path, false);
    return index >= 0 ? published->icons[index] : juce::Image();
}

void SxProShareSendToAppController::scanForApps()
{
    auto result = std::make_shared<ScanResult>();
    if (programFolder.isDirectory())
    {
        const juce::File ownFile = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        juce::Array<juce::File> files = programFolder.findChildFiles(juce::File::findFiles, false, "*");
        files.sort();
        for (const auto& file : files)
        {
            // A cancelled scan returns without publishing, so no partial list becomes visible.
            if (juce::Thread::currentThreadShouldExit())
                return;
            // The second test catches a symbolic link in the folder that leads to this program
            // under another name.
            if (file.getFullPathName().equalsIgnoreCase(ownFile.getFullPathName()) ||
                file.getLinkedTarget() == ownFile || !SxProgramStarter::isExecutableFile(file))
                continue;
            result->programs.add(file);
            if (!result->paths.contains(file.getFullPathName()))
            {
                result->paths.add(file.getFullPathName());
                result->icons.add(shareProgramIcon(file));
            }
        }
    }
    const juce::ScopedLock hold(lock);
    // From here on the result is shared as const and no longer changes; restartScan drops it as a
    // whole.
    published = std::move(result);
}

void SxProShareSendToAppController::sendImageToApp(int id)
{
    if (host == nullptr)
        return;
    // With three programs found, ids 100 to 102 give indexes 0 to 2; 99 and 103 are ignored.
    const int index = id - 100;
    if (index < 0 || index >= getFoundPrograms().size())
        return;
    startSave(host->getPhotoBaseName(), index);
}

void SxProShareSendToAppController::startSave(const juce::String& baseName, int index)
{
    // Taken as a File of its own before the slow steps, so a list replaced meanwhile does not
    // change which program is started.
    const juce::File program = getFoundPrograms()[index];
    SxHeld<SxImageRgbaBytes> picture(host->renderPictureAtFullSize());
    if (picture == nullptr || host == nullptr)
        return;
    host->showSavingOverlay(true);
    host->showShareModal(this, true);
    juce::File written;
    {
        // This block ends the window before picture is reset, because the window refers to the
        // pixels. An empty base name becomes "Painting".
        SaveWindow window(*this, *picture, baseName.isNotEmpty() ? baseName : juce::String("Painting"));
        window.runThread(5);
        window.stopWorker();
        // The worker sets written, so it is read only after stopWorker.
        written = window.written;
    }
    picture.reset();
    if (host == nullptr)
        return;
    host->showSavingOverlay(false);
    host->endShareModal(this);

    // writePicture reports each of its failures as the null file.
    if (written == juce::File())
    {
        host->tellUser("Send To " + program.getFileNameWithoutExtension(),
                       "The painting could not be written to " + pictureFolder.getFullPathName() +
                           ", so it was not sent.");
        return;
    }
    if (!startProgram(written, program))
        host->tellUser("Send To " + program.getFileNameWithoutExtension(),
                       program.getFileName() + " could not be started. The painting was saved as " +
                           written.getFullPathName() + ".");
}

juce::File SxProShareSendToAppController::writePicture(const SxImageRgbaBytes& image, const juce::String& baseName) const
{
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};
    if (!pictureFolder.isDirectory() && !pictureFolder.createDirectory().wasOk())
        return {};
    juce::File target = pictureFolder.getChildFile(baseName + ".png");
    // If "Cat.png" and "Cat(1).png" exist, n = 1 gives a taken name and n = 2 gives "Cat(2).png".
    // Existing pictures are not chosen as the target.
    for (int n = 1; target.exists(); ++n)
        target = pictureFolder.getChildFile(baseName + "(" + juce::String(n) + ").png");

    // On an early return its destructor removes the partial file. The inner block closes the
    // stream before the rename.
    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream(temporary.getFile(), 16384);
        if (!stream.openedOk())
            return {};
        juce::PNGImageFormat png;
        if (!png.writeImageToStream(image.toImage(), stream))
            return {};
        stream.flush();
        // Checked after the flush, because buffered bytes may fail only when they reach the disk.
        if (stream.getStatus().failed())
            return {};
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        return {};
    return target;
}

bool SxProShareSendToAppController::startProgram(const juce::File& picture, const juce::File& program)
{
    return SxProgramStarter::startDetached(program, juce::StringArray(picture.getFullPathName()));
}
