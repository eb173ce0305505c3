#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class EaseComponentAnimator;

// What the about box, the preferences panel and the maker's web pages need
// of the main component. Everything is called on the message thread.
class AboutFeatureHost
{
  public:
    virtual ~AboutFeatureHost() = default;

    // The main component: the parent of the about box and the preferences panel.
    virtual juce::Component& getFeatureParent() = 0;
    virtual juce::String getAppName() = 0;
    virtual juce::String getMakerName() = 0;
    // 65536 x major + 256 x minor + patch.
    virtual int getVersionNumber() = 0;
    // The maker's web host ("makerWebHost" in the settings, or its default).
    virtual juce::String getMakerWebHost() = 0;
    // Modal display without a modal loop (the main controls are off meanwhile).
    virtual void showModal(juce::Component* component, bool alertSound) = 0;
    virtual void endModal(juce::Component* component) = 0;
    // Timer 601: closePreferencesPanel after that many milliseconds.
    virtual void closePreferencesPanelLater(int milliseconds) = 0;
};

// The about box, the preferences panel sliding in from the top edge, and the
// maker's web pages.
class AboutFeature
{
  public:
    explicit AboutFeature(AboutFeatureHost& host);
    ~AboutFeature();

    // Over the canvas: left of the control panel, above the preset panel.
    void showAboutBox();
    void showPreferences();
    // "cancelPreferenceButton" and "savePreferenceDoneButton": slides the
    // panel away; true when control was one of them.
    bool handlePreferenceControl(juce::Component* control);
    // The slid-out panel ends its modal state and goes.
    void closePreferencesPanel();
    // No slide runs on once the main component shuts down.
    void stop();
    juce::Component* getAboutBox() const noexcept { return aboutBox.getComponent(); }
    juce::Component* getPreferencesPanel() const noexcept { return preferencesPanel.getComponent(); }

    // A page on the maker's web host.
    bool openMakerPage(const juce::String& path);

  private:
    AboutFeatureHost& host;
    // Children of the main component while shown.
    juce::Component::SafePointer<juce::Component> aboutBox;
    juce::Component::SafePointer<juce::Component> preferencesPanel;
    // Slides the preferences panel.
    std::unique_ptr<EaseComponentAnimator> dialogAnimator;
};
