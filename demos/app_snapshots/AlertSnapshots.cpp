// The framework's alert boxes as the program shows them over its window at
// 1024 x 601: the file dialog's "File already exists" (alert-file-exists),
// the crop's "Crop Image?" (alert-crop-image) and a message box of the main
// component (alert-message-box). Each alert is a window of its own on the
// display: the scene needs one.
#include <iostream>

#include "app/SxFileDialog.h"
#include "app/VelumbraAppComponent.h"
#include "app/VelumbraProApplication.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "tests/support/QuietXErrors.h"
#include "tools/CropController.h"

namespace
{
juce::AlertWindow* shownAlert()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
            if (alert->isCurrentlyModal(false))
                return alert;
    return nullptr;
}

// Writes the alert on show (if any) and answers it with 0 (cancel).
int writeShownAlert(const juce::File& folder, const juce::String& name)
{
    juce::AlertWindow* alert = shownAlert();
    if (alert == nullptr)
    {
        std::cout << "no alert for " << name << "\n";
        return 1;
    }
    const int failed = writeAppSnapshot(*alert, folder, name);
    alert->exitModalState(0);
    return failed;
}

int writeAlertScene(const juce::File& folder, int)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cout << "the alerts need a display\n";
        return 1;
    }
    // As the application has it: the alerts of no component take the default look.
    const ScopedDefaultAlertLook defaultLook;
    const ScopedQuietXErrors quiet;
    int failed = 0;
    auto component = makeSnapshotMainComponent();

    const juce::File photos = folder.getChildFile("alert-folder");
    photos.createDirectory();
    const juce::File existing = photos.getChildFile("Harbour at dawn, painted.jpg");
    existing.replaceWithText("x");
    auto* dialog = SxFileDialog::show(*component, "Save Image Location", SxFileDialog::Mode::save, existing,
                                      SxFileDialog::photoSaveFilter(), [](const juce::File&) {});
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
    dialog->accept();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    failed += writeShownAlert(folder, "alert-file-exists");
    dialog->cancel();

    // The crop asks in a modal loop: the picture is taken from inside it.
    juce::MessageManager::callAsync([&failed, folder] { failed += writeShownAlert(folder, "alert-crop-image"); });
    CropController::confirmCrop()();

    // As the main component's message boxes are shown.
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Save Image",
                                           "The painting could not be written to " +
                                               photos.getChildFile("painting.jpg").getFullPathName() +
                                               ": the disk is full.",
                                           "OK", component.get());
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    failed += writeShownAlert(folder, "alert-message-box");
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    return failed;
}

const AppSnapshotRegistration alertScene("alerts", writeAlertScene);
} // namespace
