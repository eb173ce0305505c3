#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/AppTimers.h"
#include "app/HostBridge.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxSmartPtr.h"
#include "layers/LayerManager.h"
#include "widgets/SxToolkitCallbacks.h"

class PaintingDocument;
class SxImageAlphaByte;
class SxImageRgbaBytes;

// The main component as the editor behind a host's plug-in: host detection,
// the exchange files, the host's image read in and written back, the action
// replay and the quit alert of plug-in mode. HostBridge.h has the file
// formats; this is the running exchange of one process.
//
// Everything runs on the message thread.
class PluginHostBridge : private SxControlChangedCallback, private juce::Timer
{
  public:
    // What the bridge needs of the main component.
    class Host
    {
      public:
        virtual ~Host() = default;

        //==== The plug-in host ================================================
        // 0 stand-alone; see GenericAppComponent::isHost for the kinds.
        virtual void setHostKind(int kind) = 0;
        virtual bool isHost(int kind) = 0;
        // Host detection runs only when true.
        virtual bool supportsPluginHosts() = 0;

        //==== The component's steps, which products and tests may replace =====
        // Their usual forms are the bridge's operations of the same names.
        virtual void setUpExchangeFilePaths() = 0;
        virtual void checkExchangeFiles() = 0;
        virtual void readActionData() = 0;
        virtual void refuseHostExchange(const juce::String& reason) = 0;
        virtual void convertFromHostProfile(SxImageRgbaBytes* image) = 0;
        virtual void convertToHostProfile(SxImageRgbaBytes* image) = 0;
        virtual void applyHostMask(SxImageRgbaBytes* result, SxImageRgbaBytes* source,
                                   SxImageAlphaByte* mask) = 0;

        //==== The document and its view ======================================
        virtual PaintingDocument* getDocument() = 0;
        // The view lets go of the old painting, the old stack's tools go and
        // the document takes the photo at the resolution it states; renders
        // wait until finishNewPhoto has set the photo up.
        virtual void startNewPhoto(SxHeld<SxImageRgbaBytes> photo) = 0;
        virtual void finishNewPhoto() = 0;
        // The recorded stack in place of the new photo's effect layers; the
        // layers left out or changed.
        virtual UnreadLayers loadActionStack(SxPropertySet& set) = 0;
        virtual void fitViewToWindow() = 0;
        // No render requests from now on (a replay renders at full size).
        virtual void suppressRenderRequests() = 0;
        virtual bool isRenderInProgress() = 0;
        // Null without a photo.
        virtual SxHeld<SxImageRgbaBytes> renderFullResolution() = 0;

        //==== The rest ========================================================
        // Save Photo as the user chooses it (in plug-in mode: savePhotoForHost).
        virtual void savePhoto() = 0;
        virtual void showMessageBox(const juce::String& title, const juce::String& text) = 0;
        // Sets the quitting flag and ends the program.
        virtual void quitNow() = 0;
        virtual void startTimer(AppTimers::TimerIds id, int milliseconds) = 0;
        virtual juce::String getAppName() = 0;
    };

    explicit PluginHostBridge(std::unique_ptr<Host> host);
    ~PluginHostBridge() override;

    PluginHostBridge(const PluginHostBridge&) = delete;
    PluginHostBridge& operator=(const PluginHostBridge&) = delete;

    //==== Start-up ============================================================
    // The host kind from the parent process (or the command line), then, in
    // plug-in mode, the exchange paths and the check of the exchange files.
    void start(const juce::String& commandLine);
    // Plug-in mode: the four exchange files in the exchange folder (after
    // half a second: the host's plug-in may still be closing them).
    void setUpExchangeFilePaths();
    // Hosts that exchange files (2, 9, 10): the flag file and the image file
    // with a sound header must be there, else the exchange is refused.
    void checkExchangeFiles();
    // When start-up completes in plug-in mode: the header of the host's image
    // checked once more, then timer 8300 for reloadHostImage.
    void startImageReload();

    //==== Reading the host's image ============================================
    // Hosts that exchange files hand their image over (a damaged or missing
    // exchange is refused); the view is fitted unless an action replays.
    void reloadHostImage();
    // Reads ".DovoImg.dat" (header only: the host string and the replay
    // length); the whole read makes the photo, the host mask and the profile,
    // deletes the file and goes on with the host's readActionData. False, with
    // the reason in problem, when the file is missing or damaged.
    bool readHostImage(const juce::File& file, bool headerOnly, juce::String& problem);
    // The image just read becomes the photo: the normal start, or the replay
    // of the recorded action, which renders at full size, writes back and quits.
    // A replay whose action file cannot be read, or which holds layers that
    // cannot be read, is refused as a damaged exchange.
    void readActionData();

    //==== Writing back ========================================================
    // The host's colour profile to sRGB and back; nothing without one.
    void convertFromHostProfile(SxImageRgbaBytes* image);
    void convertToHostProfile(SxImageRgbaBytes* image);
    // The source shows through the mask unpainted and keeps its transparency.
    void applyHostMask(SxImageRgbaBytes* result, SxImageRgbaBytes* source, SxImageAlphaByte* mask);
    // Converts the full-size result into the host's layout (the host mask
    // and the colour profile applied); the bytes wait in getOutput.
    bool writeHostResult(SxImageRgbaBytes* result);
    // The stack's settings and "EffectName" as XML text for the host.
    std::string makeActionData();
    // Save Photo in plug-in mode: the write-back or the overwrite of the
    // host's file, then quitting; a failed write leaves the painting open.
    void savePhotoForHost();

    //==== Quitting in plug-in mode ============================================
    // Shows "Quit or Apply?" (or brings the shown alert to the front); false:
    // not quitting yet.
    bool quitRequested();
    // The quit alert and its Apply and Quit buttons: true when control was one
    // of them.
    bool handleQuitControl(juce::Component* control);
    // The quit alert while it is shown, else null.
    juce::Component* getQuitAlert() const { return quitAlert.getComponent(); }

    // Stops the replay's wait for the write-back and takes the quit alert
    // away; nothing of the exchange runs afterwards.
    void shutdown();

    //==== Settings and state ==================================================
    // The folder of the exchange files: the data folder unless one is set.
    void setExchangeFolder(const juce::File& folder);
    juce::File getExchangeFolder() const;
    juce::String getHostString() const { return juce::String::fromUTF8(hostString.c_str()); }
    int getReplayLength() const noexcept { return replayLength; }
    // The host's selection at full size (inverted), or null.
    SxImageAlphaByte* getHostMask() const noexcept { return hostMask.get(); }
    // The host's selection at the working size (a reference is kept; null
    // for none). For hosts that exchange files the photo shows through it
    // unpainted in the previews (applyWorkingMask).
    void setWorkingMask(SxImageAlphaByte* mask);
    // A preview result (whole, or the region rect of the working image) gets
    // the working image back outside the selection.
    void applyWorkingMask(SxImageRgbaBytes* result, SxImageRgbaBytes* working, const SxFloatRect* rect);
    const std::vector<std::uint8_t>& getOutput() const noexcept { return output; }
    // The Photos host's settings file.
    void setHostSettingsFile(const juce::File& file) { hostSettingsFile = file; }

  private:
    bool isPluginMode() { return host->isHost(1); }
    bool exchangesFiles() { return host->isHost(2) || host->isHost(9) || host->isHost(10); }
    // The write-back (of a replay, or Apply in the quit alert), once no
    // render runs.
    void saveWhenIdle();
    // The quit alert reports here.
    void controlChanged(juce::Component* control) override { handleQuitControl(control); }
    void timerCallback() override;

    std::unique_ptr<Host> host;
    juce::File folder;
    HostExchangePaths paths = HostExchangePaths::inFolder(juce::File::getCurrentWorkingDirectory());
    std::string hostString;
    int replayLength = 0;
    HostParameterRecord record;
    std::vector<std::uint8_t> iccProfile;
    std::vector<std::uint8_t> output;
    SxHeld<SxImageAlphaByte> hostMask;
    SxHeld<SxImageAlphaByte> workingMask;
    // The host's image between its read and readActionData.
    SxHeld<SxImageRgbaBytes> incoming;
    juce::File hostSettingsFile;
    juce::Component::SafePointer<juce::Component> quitAlert;
    bool shutDown = false;
};
