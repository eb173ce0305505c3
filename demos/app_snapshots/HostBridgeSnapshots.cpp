// The window as a host's editor (Photoshop): the host's picture painted, with
// "Apply to Photo" in the top bar (host-editor-painted), and the quit alert
// of plug-in mode slid in over it (host-editor-quit-alert).
#include <iostream>
#include <memory>

#include "app/GenericAppDocument.h"
#include "app/HostBridge.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "tests/support/HostExchangeFiles.h"

namespace
{
// The request is written to disk first, then the component is pointed at the same folder and told
// to reload from it. A setup failure returns 2, otherwise the results of the two snapshots are
// added up.
int writeHostEditorScene(const juce::File& folder, int seed)
{
    std::unique_ptr<SxImageRgbaBytes> photo(loadImageFile(sampleSnapshotPhoto(folder, seed)));
    if (photo == nullptr)
        return 2;
    photo->resizeTo(900, 600, 4);
    const juce::File exchangeFolder = folder.getChildFile("host-exchange");
    exchangeFolder.createDirectory();
    HostExchangeRequest request;
    // The record takes its size from the photo after resizeTo, and the pixels are packed by that
    // same record, so this order must stay.
    request.record = makeHostRecord(photo->getWidth(), photo->getHeight(), 3, 4);
    request.pixels = imageToHostPixels(request.record, *photo, nullptr);
    const HostExchangePaths paths = HostExchangePaths::inFolder(exchangeFolder);
    if (!writeHostExchangeRequest(paths.image, request))
        return 2;

    auto component = std::make_unique<VelumbraAppComponent>();
    component->initialiseComponent();
    component->setHostKind(2);
    component->setExchangeFolder(exchangeFolder);
    component->buildUserInterface();
    component->setTooltips();
    component->setSize(1024, 601);
    component->reloadHostImage();
    if (!pumpUntil([&] { return !component->isRenderInProgress(); }, 300000))
    {
        std::cerr << "the host's picture could not be painted\n";
        return 2;
    }
    component->getDocumentViewComponent()->fitToWindow(false);
    int failed = writeAppSnapshot(*component, folder, "host-editor-painted");

    component->quitRequested();
    // The condition is never true, so the pump runs to its full limit and the alert has time to
    // finish sliding in.
    pumpUntil([] { return false; }, 700);
    failed += writeAppSnapshot(*component, folder, "host-editor-quit-alert");
    // The component goes before the folder it was given, so that the folder outlives its user.
    component.reset();
    exchangeFolder.deleteRecursively();
    return failed;
}

const AppSnapshotRegistration hostEditorScene("host-editor", writeHostEditorScene);
} // namespace
