#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/GenericAppDocumentMouseInterceptCallback.h"
#include "widgets/SxToolkitHost.h"

// A main component made of plain components, installed for the lifetime of
// the object: a window-sized main component with a document view inside.
class FakeToolkitHost : public SxToolkitHost
{
  public:
    FakeToolkitHost()
    {
        mainWindow.setName("mainWindow");
        mainComponent.setName("mainComponent");
        documentView.setName("documentView");
        mainWindow.setBounds(0, 0, 1280, 800);
        mainComponent.setBounds(0, 0, 1280, 800);
        mainWindow.addAndMakeVisible(mainComponent);
        documentView.setBounds(0, 60, 1024, 700);
        mainComponent.addAndMakeVisible(documentView);
        panelArea.setComponentID("effectControlComponent");
        panelArea.setBounds(1024, 60, 256, 700);
        // In no parent, so tests that count the main component's or the
        // window's children see only what they add; a test that needs the
        // panel placed adds it itself.
        SxToolkitHost::setInstance(this);
    }
    ~FakeToolkitHost() override { SxToolkitHost::setInstance(nullptr); }

    juce::Component* getMainComponent() override { return &mainComponent; }
    juce::Component* getMainWindow() override { return &mainWindow; }
    juce::Component* getDocumentView() override { return &documentView; }
    void showModal(juce::Component* component, bool alertSound) override
    {
        modal.push_back(component);
        lastAlertSound = alertSound;
    }
    void endModal(juce::Component* component) override
    {
        for (auto it = modal.begin(); it != modal.end(); ++it)
            if (*it == component)
            {
                modal.erase(it);
                ++modalEnds;
                break;
            }
    }
    bool isQuitInProgress() override { return quitting; }
    void controlChanged(juce::Component* control) override
    {
        if (control != nullptr)
            changedNames.add(control->getName());
    }
    void removeActivityOverlay() override { ++overlayRemovals; }
    float getZoom() override { return zoom; }
    juce::Point<float> viewToImagePoint(juce::Point<float> viewPoint) override
    {
        return (viewPoint - imageOffset) / zoom;
    }
    // The rendered image's pixel; pixels outside it read 0.
    SxRgbaPixel getPixelColourAtViewPoint(juce::Point<float> viewPoint) override
    {
        const auto p = viewToImagePoint(viewPoint);
        const int x = (int)std::floor(p.x), y = (int)std::floor(p.y);
        if (!renderedImage.isValid() || x < 0 || y < 0 || x >= renderedImage.getWidth() ||
            y >= renderedImage.getHeight())
            return {};
        const auto c = renderedImage.getPixelAt(x, y);
        return SxRgbaPixel::fromArgb(c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue());
    }
    juce::Point<int> getRenderedImageSize() override
    {
        return renderedImage.isValid() ? juce::Point<int>(renderedImage.getWidth(), renderedImage.getHeight())
                                       : juce::Point<int>();
    }
    void setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback* callback) override
    {
        intercept = callback;
    }
    juce::PropertiesFile* getSettings() override { return settings.get(); }
    void rebuildDefaultPresets() override { ++presetRebuilds; }
    void showTooltips() override { tooltipsShown = true; }
    void hideTooltips() override { tooltipsShown = false; }
    bool getUseImageLocation() override { return useImageLocation; }
    void setUseImageLocation(bool use) override { useImageLocation = use; }
    void focusDocumentView() override { ++documentFocusRequests; }
    juce::Component* getPanelArea() override { return &panelArea; }

    // Gives the fake a settings store in a scratch file (removed with the fake).
    juce::PropertiesFile& useScratchSettings()
    {
        settingsFile = std::make_unique<juce::TemporaryFile>(".plist");
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = -1;
        settings = std::make_unique<juce::PropertiesFile>(settingsFile->getFile(), options);
        return *settings;
    }

    // A mouse release on the document view at a view point, routed as the
    // view routes it: to the intercept when one is installed, else to the tool.
    void releaseOnCanvas(juce::Point<float> viewPoint)
    {
        if (intercept != nullptr)
            intercept->mouseUp(mouseEventAt(documentView, viewPoint));
        else
            ++toolMouseEvents;
    }

    juce::Component mainWindow{"mainWindow"};
    juce::Component mainComponent{"mainComponent"};
    juce::Component documentView{"documentView"};
    juce::Component panelArea{"panelArea"};
    std::unique_ptr<juce::TemporaryFile> settingsFile;
    std::unique_ptr<juce::PropertiesFile> settings;
    int presetRebuilds = 0;
    bool tooltipsShown = false;
    bool useImageLocation = true;
    int documentFocusRequests = 0;
    std::vector<juce::Component*> modal;
    juce::StringArray changedNames;
    bool lastAlertSound = false;
    bool quitting = false;
    float zoom = 1.0f;
    // The image the document view shows, at imageOffset in view pixels.
    juce::Image renderedImage;
    juce::Point<float> imageOffset;
    GenericAppDocumentMouseInterceptCallback* intercept = nullptr;
    int toolMouseEvents = 0;
    int modalEnds = 0;
    int overlayRemovals = 0;
};
