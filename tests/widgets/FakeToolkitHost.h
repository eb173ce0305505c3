#pragma once

#include <vector>

#include "widgets/SxToolkitHost.h"

// A main component made of plain components, installed for the lifetime of
// the object: a window-sized main component with a document view inside.
class FakeToolkitHost : public SxToolkitHost
{
public:
    FakeToolkitHost()
    {
        mainWindow.setBounds(0, 0, 1280, 800);
        mainComponent.setBounds(0, 0, 1280, 800);
        mainWindow.addAndMakeVisible(mainComponent);
        documentView.setBounds(0, 60, 1024, 700);
        mainComponent.addAndMakeVisible(documentView);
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

    juce::Component mainWindow{"mainWindow"};
    juce::Component mainComponent{"mainComponent"};
    juce::Component documentView{"documentView"};
    std::vector<juce::Component*> modal;
    juce::StringArray changedNames;
    bool lastAlertSound = false;
    bool quitting = false;
    int modalEnds = 0;
    int overlayRemovals = 0;
};
