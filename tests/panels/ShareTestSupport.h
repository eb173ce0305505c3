/*
 * Lets the share panel, send-to and wizard classes run without the real main component. The fake
 * host answers a request with a fixed value or notes it in a public field, so a test acts on the
 * class and then reads the fields. Its settings file lies in a scratch folder of its own.
 */
#pragma once

// A stand-in for the main component as the share panel, send-to and the tips
// wizard see it: it records what they ask for, renders a fixed picture and
// owns the closed wizard.
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxImageRgbaBytes.h"
#include "panels/ShareHost.h"
#include "panels/SxInfoWizardController.h"
#include "tests/support/ScratchFolder.h"

// Keeps the chosen ids in order with repeats, and counts the closes, so a doubled call shows up.
class ShareRecordingCallback : public SxProShareDialogCallback
{
public:
    void shareItemChosen(int id) override { chosen.push_back(id); }
    void closeShareDialog() override { ++closes; }

    std::vector<int> chosen;
    int closes = 0;
};

class FakeShareHost : public ShareHost
{
public:
    FakeShareHost()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "share-test";
        options.filenameSuffix = ".settings";
        options.folderName = settingsFolder.folder.getFullPathName();
        settings = std::make_unique<juce::PropertiesFile>(settingsFolder.file("share-test.settings"), options);
        parent.setSize(1400, 900);
    }

    juce::PropertiesFile* getShareSettings() override { return settings.get(); }
    juce::String getShareAppName() override { return "Velumbra Pro"; }
    juce::Component* getWizardParent() override { return &parent; }
    std::pair<juce::String, juce::String> getWizardAnchor() override { return {"1100", "760"}; }
    void showShareModal(juce::Component* component, bool flag) override
    {
        // The name is kept instead of the pointer, so the record can still be read after the
        // component is gone.
        modal.push_back(component->getName());
        lastModalFlag = flag;
    }
    void endShareModal(juce::Component* component) override { ended.push_back(component->getName()); }
    void showProductInfo() override { ++infoShown; }
    void openAddress(const juce::String& url) override { opened.add(url); }
    bool isInterestedInDroppedFiles(const juce::StringArray& files) override { return files.size() == 1; }
    void dropFiles(const juce::StringArray& files, int x, int y) override
    {
        dropped = files;
        dropPoint = {x, y};
    }
    // Takes ownership of the raw pointer. The wizard stays alive until the host goes, so a test
    // may still question it after it has closed.
    void wizardClosed(SxInfoWizardController* wizard) override { closedWizards.emplace_back(wizard); }

    // The image is allocated here and handed out as a raw pointer; the host keeps no hold on it.
    SxImageRgbaBytes* renderPictureAtFullSize() override
    {
        ++renders;
        auto* image = new SxImageRgbaBytes(6, 4);
        // Red grows by 40 a column and green by 60 a row, up to 200 and 180 at (5, 3), so no two
        // of the 24 pixels are alike and a swapped or shifted one can be noticed.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                image->setPixel(SxRgbaPixel::fromArgb(255, (std::uint8_t)(40 * x), (std::uint8_t)(60 * y), 90), x, y);
        return image;
    }
    juce::String getPhotoBaseName() override { return photoBaseName; }
    void showSavingOverlay(bool show) override { overlayStates.push_back(show); }
    void tellUser(const juce::String& title, const juce::String& text) override { told.add(title + ": " + text); }

    // Declared before the settings, so the folder exists when they are made and is still there
    // when they are destroyed, which can write them out once more.
    ScratchFolder settingsFolder{"share-settings"};
    std::unique_ptr<juce::PropertiesFile> settings;
    juce::Component parent;
    std::vector<juce::String> modal, ended;
    bool lastModalFlag = false;
    int infoShown = 0;
    int renders = 0;
    juce::StringArray opened, dropped, told;
    juce::Point<int> dropPoint;
    std::vector<std::unique_ptr<SxInfoWizardController>> closedWizards;
    std::vector<bool> overlayStates;
    juce::String photoBaseName = "holiday";
};
