#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/ShareHost.h"
#include "widgets/SxComponent.h"

class SxImageRgbaBytes;

// Send-to: hands the painting to another of the maker's programs installed
// on this computer. A background scan lists the executable regular files
// directly in the program folder ("/opt/Dovomar Software"), leaving out this
// program's own file; a PNG of the same stem beside a program is its icon.
// Sending renders the painting at full size, writes it as a PNG into the
// picture folder (the user's Pictures, "Dovomar") - aside first, then renamed
// into place - and starts the program with the picture's path as its one
// argument, without a shell and without waiting for it. When the picture
// cannot be written nothing is started and the user is told.
//
// The lists are published whole when the scan ends; before that they read
// as empty. Never shown: the component only serves as the modal one while
// the picture is written.
class SxProShareSendToAppController : public SxComponent
{
public:
    static juce::File defaultProgramFolder();
    static juce::File defaultPictureFolder();

    // Starts the scan of programFolder at once.
    SxProShareSendToAppController(ShareHost* host, const juce::File& programFolder = defaultProgramFolder(),
                                  const juce::File& pictureFolder = defaultPictureFolder());
    // Forgets the host, then stops the scan (waiting for it).
    ~SxProShareSendToAppController() override;

    // Waits up to timeoutMs for the scan to end; true when it has.
    bool waitForScan(int timeoutMs);
    bool isScanFinished() const;
    // The found programs, in name order (empty until the scan has ended).
    juce::Array<juce::File> getFoundPrograms() const;
    // The icon stored for that exact path, or the null image.
    juce::Image getAppIcon(const juce::String& path) const;
    // An empty string: the support e-mail's subject carries it.
    juce::String getPlatformDetails() const { return {}; }
    // Starts a new scan in place of the held one.
    void restartScan();

    // id 100 + index: renders, writes and starts that program. Nothing
    // without a host or for an id that is no found program's.
    void sendImageToApp(int id);

    // Writes image as "<baseName>.png" in the picture folder, or
    // "<baseName>(n).png" with the first free n from 1; the folder is made
    // when missing. The PNG is written to a temporary in the same folder and
    // renamed into place. The written file, or the null file on failure.
    juce::File writePicture(const SxImageRgbaBytes& image, const juce::String& baseName) const;
    // Starts program with the picture's path as its one argument.
    static bool startProgram(const juce::File& picture, const juce::File& program);

    // The scan, on the scan thread.
    void scanForApps();

private:
    struct ScanResult;
    class ScanThread;
    class SaveWindow;

    void startSave(const juce::String& baseName, int index);

    ShareHost* host;
    const juce::File programFolder;
    const juce::File pictureFolder;
    juce::CriticalSection lock;
    std::shared_ptr<const ScanResult> published;
    std::unique_ptr<ScanThread> scanThread;
};
