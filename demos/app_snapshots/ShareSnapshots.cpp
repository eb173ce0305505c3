// The share panel and the tips wizard: the panel with no program found
// (share-panel-no-programs), one (share-panel-one-program) and nine, at the
// top and scrolled to the end (share-panel-nine-programs,
// share-panel-nine-programs-scrolled), each in its call-out bubble; the
// wizard on each of its four pages (tips-wizard-page-1 .. 4) over a grey
// main window, the last with "More Info...".
#include <iostream>
#include <memory>

#include "app/SxMainLookAndFeel.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "foundation/SxResourceTables.h"
#include "image/SxImageRgbaBytes.h"
#include "panels/SxInfoWizardController.h"
#include "panels/SxProShareController.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxScroller.h"

namespace
{
// Fills its whole bounds with one opaque grey, so what is behind a bubble or the wizard looks the
// same on every run.
class ShareSnapshotBackdrop : public juce::Component
{
  public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(120, 120, 120)); }
};

// Answers the wizard with fixed values and does nothing for every action, so taking pictures saves
// no settings and opens no address. It keeps a reference to the parent, which must outlive it.
class ShareSnapshotHost : public ShareHost
{
  public:
    explicit ShareSnapshotHost(juce::Component& parent) : parent(parent) {}
    juce::PropertiesFile* getShareSettings() override { return nullptr; }
    juce::String getShareAppName() override { return "Velumbra Pro"; }
    juce::Component* getWizardParent() override { return &parent; }
    // Expressions over the parent's size, not numbers: with the 1280 x 800 backdrop of the tips
    // scene they come to 1024 and 660.
    std::pair<juce::String, juce::String> getWizardAnchor() override { return {"parent.width - 256", "parent.height - 140"}; }
    void showShareModal(juce::Component*, bool) override {}
    void endShareModal(juce::Component*) override {}
    void showProductInfo() override {}
    void openAddress(const juce::String&) override {}
    bool isInterestedInDroppedFiles(const juce::StringArray&) override { return false; }
    void dropFiles(const juce::StringArray&, int, int) override {}
    void wizardClosed(SxInfoWizardController*) override {}
    SxImageRgbaBytes* renderPictureAtFullSize() override { return nullptr; }
    juce::String getPhotoBaseName() override { return {}; }
    void showSavingOverlay(bool) override {}
    void tellUser(const juce::String&, const juce::String&) override {}

  private:
    juce::Component& parent;
};

// programCount indexes programNames unchecked, so it must stay within 0 to 9. The result is what
// writeAppSnapshot reports, which the scene adds up.
int writeSharePanel(const juce::File& folder, const juce::String& name, int programCount, bool scrolled)
{
    ShareSnapshotBackdrop backdrop;
    backdrop.setSize(360, 560);
    SxProShareDialogCallback callback;
    SxProShareController panel(&callback);
    panel.setSize(280, 1640);
    const char* programNames[] = {"Dovomar Frames", "Photo Sketch", "Watercolor Studio", "Pencil Portrait",
                                  "Comic Maker", "Mosaic", "Cartoon", "Oil Studio", "Collage"};
    std::vector<SxShareProgramEntry> programs;
    for (int i = 0; i < programCount; ++i)
        programs.push_back({programNames[i], {}});
    fillShareController(panel, programs, false);
    // Measured after the fill, since the height is asked of the panel itself; the 1640 set earlier
    // is just a provisional size. The bubble is then built around the final size.
    panel.setSize(280, shareControllerHeight(panel));
    SxCallOutBox box(&panel, {150, 0, 40, 30}, &backdrop, true);
    if (scrolled)
        panel.getScroller()->setViewPosition(0, panel.getNextY());
    const int failures = writeAppSnapshot(backdrop, folder, name);
    // Cleared while box and panel both still exist. Locals are destroyed in reverse order, so the
    // box goes first, then the panel and the backdrop.
    box.owner = nullptr;
    return failures;
}

// Each call builds its own backdrop, panel and bubble, so the order in which the four terms are
// evaluated does not matter.
int writeShareScene(const juce::File& folder, int)
{
    return writeSharePanel(folder, "share/share-panel-no-programs", 0, false) +
           writeSharePanel(folder, "share/share-panel-one-program", 1, false) +
           writeSharePanel(folder, "share/share-panel-nine-programs", 9, false) +
           writeSharePanel(folder, "share/share-panel-nine-programs-scrolled", 9, true);
}

int writeTipsScene(const juce::File& folder, int)
{
    juce::Array<juce::Image> pages;
    for (const char* pageName : {"velumbraWizardPage_01", "velumbraWizardPage_02", "velumbraWizardPage_03",
                                 "velumbraWizardPage_04"})
    {
        // A page that fails to load is skipped here, which leaves the array short and is caught by
        // the count below.
        SxHeld<SxImageRgbaBytes> page(loadWizardPageImage(pageName));
        if (page != nullptr)
            pages.add(page->toImage());
    }
    if (pages.size() != 4)
    {
        std::cerr << "tips: the wizard pages are missing\n";
        // One failure for each of the four pictures that will not be written.
        return 4;
    }
    ShareSnapshotBackdrop backdrop;
    backdrop.setSize(1280, 800);
    ShareSnapshotHost host(backdrop);
    // Declared after the host and the backdrop, so it is destroyed before the two objects it was
    // opened on.
    std::unique_ptr<SxInfoWizardController> wizard(
        SxInfoWizardController::open(host, pages, "velumbraStartupTips", true, "infoPage", {680.0f, 477.0f}));
    int failures = 0;
    for (int page = 0; page < 4; ++page)
    {
        // The picture comes before the press: page 1 is taken as opened, and each press prepares
        // the next one. The fourth press follows the last picture and affects none.
        failures += writeAppSnapshot(backdrop, folder, "share/tips-wizard-page-" + juce::String(page + 1));
        wizard->buttonClicked(wizard->rightButton);
    }
    return failures;
}

const AppSnapshotRegistration shareScene("share-panel", writeShareScene);
const AppSnapshotRegistration tipsScene("tips-wizard", writeTipsScene);
} // namespace
