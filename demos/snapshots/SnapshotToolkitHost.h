#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/GenericAppDocumentMouseInterceptCallback.h"
#include "widgets/SxToolkitHost.h"

// The toolkit host of a snapshot scene: a main component without a
// document, modal display and reports that do nothing, the effect panel's
// area, and the settings store a scene may give (never saved). It is the
// toolkit's host while it exists; the previous one comes back after it.
class SnapshotToolkitHost : public SxToolkitHost
{
public:
    SnapshotToolkitHost(juce::Component& mainComponent, juce::Component* documentView)
        : main(mainComponent), document(documentView), previous(SxToolkitHost::getInstance())
    {
        panelArea.setComponentID("effectControlComponent");
        SxToolkitHost::setInstance(this);
    }
    ~SnapshotToolkitHost() override { SxToolkitHost::setInstance(previous); }

    juce::Component* getMainComponent() override { return &main; }
    juce::Component* getMainWindow() override { return &main; }
    juce::Component* getDocumentView() override { return document; }
    void showModal(juce::Component*, bool) override {}
    void endModal(juce::Component*) override {}
    bool isQuitInProgress() override { return false; }
    void controlChanged(juce::Component*) override {}
    void removeActivityOverlay() override {}
    float getZoom() override { return 1.0f; }
    juce::Point<float> viewToImagePoint(juce::Point<float> p) override { return p; }
    SxRgbaPixel getPixelColourAtViewPoint(juce::Point<float>) override { return {}; }
    juce::Point<int> getRenderedImageSize() override { return {}; }
    void setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback*) override {}
    juce::PropertiesFile* getSettings() override { return store.get(); }
    void rebuildDefaultPresets() override {}
    void showTooltips() override {}
    void hideTooltips() override {}
    bool getUseImageLocation() override { return true; }
    void setUseImageLocation(bool) override {}
    void focusDocumentView() override {}
    juce::Component* getPanelArea() override { return &panelArea; }

    juce::Component panelArea{"effectControlComponent"};
    std::unique_ptr<juce::PropertiesFile> store;

private:
    juce::Component& main;
    juce::Component* document;
    SxToolkitHost* previous;
};
