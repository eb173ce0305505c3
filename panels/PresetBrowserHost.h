#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// What the preset browser needs of the main component besides its reports
// (PresetManagerCallback): the working image, the settings store, the
// busy overlay, project writing, modal display and a few facts about the
// application. The main component implements this and hands itself to the
// browser it builds, which hands it to its list; tests give a fake. The
// host outlives the browser.
class PresetBrowserHost
{
public:
    virtual ~PresetBrowserHost() = default;

    // One effect prototype of the current effect group: its type name (the
    // tab label) and its preset category (the preset sub-folder's name).
    struct Effect
    {
        juce::String typeName;
        juce::String categoryName;
    };

    // The main component (the parent of the closed browser's show button),
    // its window (whose look styles the app menu) and the document view.
    virtual juce::Component* getMainComponent() = 0;
    virtual juce::Component* getMainWindow() = 0;
    virtual juce::Component* getDocumentView() = 0;
    // Makes component modal (alertSound: a click outside beeps) and ends it;
    // ending a component that is not modal does nothing.
    virtual void showModal(juce::Component* component, bool alertSound) = 0;
    virtual void endModal(juce::Component* component) = 0;

    // True while the main component has a working image (an image is open).
    virtual bool hasWorkingImage() = 0;
    // True while the document view shows an image.
    virtual bool documentShowsImage() { return hasWorkingImage(); }
    // The per-user settings store; null before start-up.
    virtual juce::PropertiesFile* getSettings() = 0;
    // The application's own folder of the user's data; "EffectPresets" and
    // "Layer_Presets" lie in it.
    virtual juce::File getUserDataFolder() = 0;
    // True for an application whose document is a stack of layers.
    virtual bool usesLayerStack() const { return true; }
    // The effect prototypes of the current effect group, in order.
    virtual juce::Array<Effect> getCurrentEffects() { return {}; }
    // The preset category of the document's first effect layer.
    virtual juce::String getFirstEffectCategoryName() { return {}; }
    // The touch configuration of a host.
    virtual bool isTouchConfiguration() { return false; }
    // True in the plug-in hosts that never show the app bar.
    virtual bool hidesAppBar() { return false; }

    // Opens the preset naming dialog; the main component writes the preset.
    virtual void showSavePresetDialog() {}
    // True where the category browser shows its "Projects" category.
    virtual bool showsProjectsCategory() const { return false; }
    // The extension of project files, without the dot.
    virtual juce::String getProjectExtension() const { return "dovp"; }
    // The busy overlay over the document view.
    virtual void showActivityOverlay(const juce::String& text, bool spinning, bool show) {}
    virtual void removeActivityOverlay() {}
    // Writes the document as a project file at once, replacing an existing one.
    virtual void saveProjectFile(const juce::File& file) {}
    // Opens a project file (replacing the document) and renders it.
    virtual void openProject(const juce::File& file) {}
    // Asks an OK/Cancel question in front of the window; answer(true) on OK.
    // The answer may come later, on the message thread.
    virtual void askOkCancel(const juce::String& title, const juce::String& text, std::function<void(bool)> answer)
    {
        answer(false);
    }
};
