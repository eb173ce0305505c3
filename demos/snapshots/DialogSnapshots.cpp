// Snapshots of the dialogs and alerts that slide down from the top of the
// main window (at rest, with their top 25 pixels above the edge), the fade
// message, the preferences panel, the slide-in panel and the number box.
#include "demos/snapshots/SnapshotToolkitHost.h"
#include "demos/snapshots/WidgetSnapshots.h"
#include "widgets/EditableNumber.h"
#include "widgets/SxAlertComponent.h"
#include "widgets/SxNamingDialog.h"
#include "widgets/SxPreferenceComponent.h"
#include "widgets/SxSlideInComponent.h"

namespace
{
// A window-sized stand-in for the main component: the toolkit host while it
// exists, so that dialogs join it, with a settings store that is never saved.
class Scene : public SxComponent, public SnapshotToolkitHost
{
public:
    // SxComponent is the first base, so it is already constructed when SnapshotToolkitHost
    // receives it. Swapping the bases would hand over a component that does not exist yet.
    Scene(int w, int h) : SnapshotToolkitHost(*this, this)
    {
        setSize(w, h);
        // A strip 256 wide along the right edge: in a scene 420 wide it runs from x 164 to 420. It
        // is placed here but not added to the scene; slideIn does that itself.
        panelArea.setBounds(w - 256, 0, 256, h);
        juce::PropertiesFile::Options options;
        // A negative delay keeps a changed value from starting JUCE's timed save.
        options.millisecondsBeforeSaving = -1;
        // The file name is one not yet in use, so the store starts empty and leftovers of an
        // earlier run cannot change the pictures.
        store = std::make_unique<juce::PropertiesFile>(
            juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("snapshot", ".xml"),
            options);
    }
    ~Scene() override
    {
        // The order matters. panelArea is an inherited member, not a heap object, so it is emptied
        // and then taken out of the scene before the last call deletes the scene's children. Where
        // it was never added, the removal does nothing.
        sxDeleteChildrenLastFirst(panelArea);
        removeChildComponent(&panelArea);
        sxDeleteChildrenLastFirst(*this);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(110, 120, 110)); }
};

// Ends the slide-in at once: the dialog at rest.
void settle(EaseComponentAnimator& animator)
{
    // True sends the components to their final positions instead of leaving them where the slide
    // had got to.
    animator.cancelAllAnimations(true);
}

std::unique_ptr<juce::Component> namingDialog(const juce::String& caption, const juce::String& text)
{
    // The scene has to exist before the dialog: the dialog is not added by hand but joins the
    // current toolkit host. The other dialog and alert makers here rely on the same order.
    auto scene = std::make_unique<Scene>(480, 150);
    auto* dialog = new SxNamingDialog("PresetSaveDialog", nullptr, caption);
    // False sets the text without announcing a change to listeners.
    dialog->textEditor->setText(text, false);
    settle(dialog->animator);
    return scene;
}

std::unique_ptr<juce::Component> textDialog(const juce::String& text)
{
    auto scene = std::make_unique<Scene>(480, 200);
    auto* dialog = new SxTextEditSimpleDialog("textEditDialog", nullptr, text, juce::Font(16.0f), true);
    settle(dialog->animator);
    return scene;
}

// The compiler joins these literals into one string, so the space at the end of a line is needed
// between words. Both the text dialog and the alert use it.
const char* const eightLines =
    "The preset you chose holds more layers than this painting can take. Remove a few layers first, or "
    "merge some of them, then choose the preset again. Layers that are hidden count as well, so look "
    "through the whole list. A painting holds up to twelve layers; a preset adds all of its own at once. "
    "Saved projects keep their layers as they are, whatever the preset holds, and nothing of the painting "
    "changes until the preset fits. This last sentence only makes the message run on past eight lines.";

std::unique_ptr<juce::Component> alert(const juce::String& message)
{
    auto scene = std::make_unique<Scene>(640, 200);
    auto* shown = new SxAlertComponent("ExceededLayers", "Too Many Layers", message, nullptr);
    settle(shown->animator);
    return scene;
}

std::unique_ptr<juce::Component> pluginAlert()
{
    auto scene = std::make_unique<Scene>(640, 200);
    auto* shown = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                                             "Plugin is active, would you like to Quit or Apply?", nullptr);
    settle(shown->animator);
    return scene;
}

std::unique_ptr<juce::Component> fadeMessage()
{
    auto scene = std::make_unique<Scene>(360, 260);
    auto* message = new SxAlertFadeMessage("sxInfoWizardFadeMessage", "Registered", 800, nullptr);
    // Full opacity is forced, so the picture does not depend on how far the fade has got.
    message->setAlpha(1.0f);
    return scene;
}

std::unique_ptr<juce::Component> preferences(bool colour)
{
    auto scene = std::make_unique<Scene>(470, 255);
    // The values must be in the store before the panel is constructed below, so that it can find
    // them. Without colour the store stays empty, which is the first-run case.
    if (colour)
    {
        scene->store->setValue("useImageLocation", juce::String());
        scene->store->setValue("showToolTips", false);
        scene->store->setValue("backgroundColor.red", 81);
        scene->store->setValue("backgroundColor.green", 196);
        scene->store->setValue("backgroundColor.blue", 212);
        scene->store->setValue("backgroundColor.alpha", 255);
    }
    auto* panel = new SxPreferenceComponent();
    panel->setName("preferenceDialog");
    scene->addAndMakeVisible(panel);
    panel->setTopLeftPosition(10, 10);
    return scene;
}

std::unique_ptr<juce::Component> slideIn()
{
    auto scene = std::make_unique<Scene>(420, 420);
    // Added by hand, because the Scene constructor only gives the strip its bounds.
    scene->addAndMakeVisible(scene->panelArea);
    auto* panel = new SxSlideInComponent("slideIn", nullptr);
    auto* content = new juce::Label("content", "Slide-in content");
    content->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    content->setJustificationType(juce::Justification::centred);
    // Margins of 8 on both sides of 240 fill the strip's 256 pixels.
    content->setBounds(8, 8, 240, 40);
    panel->showPanel("Details", content, "Close");
    // The timer step is run by hand instead of waited for. It comes before settle, so that there
    // is a slide to finish, and the anchor timer is stopped last so that it cannot fire
    // afterwards.
    panel->timerCallback(SxSlideInComponent::slideInTimer);
    settle(panel->animator);
    panel->stopTimer(SxSlideInComponent::anchorTimer);
    return scene;
}

std::unique_ptr<juce::Component> number(bool editing)
{
    auto* box = new EditableNumber("+25", nullptr);
    box->setSize(36, 18);
    auto backdrop = onBackdrop(box);
    // Editing is opened as a user would, by a single click: the event has a click count of 1 and
    // is marked as not dragged. It is sent after onBackdrop, when the box already has its place in
    // a scene.
    if (editing)
        box->mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, box, box, juce::Time(), {}, juce::Time(), 1, false));
    return backdrop;
}

// The lambdas build a scene when called, not while the list is filled, so one scene's toolkit host
// need not exist alongside another's. An empty {} passes an empty string as the text.
const SnapshotRegistration dialogSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    list.push_back({"dialogs", "naming-empty", [] { return namingDialog("Save Preset", {}); }});
    list.push_back({"dialogs", "naming-long-name", [] {
                        return namingDialog("Save selected Layer(s) as Preset", "Evening light on_water");
                    }});
    list.push_back({"dialogs", "text-edit-placeholder", [] { return textDialog({}); }});
    list.push_back({"dialogs", "text-edit-long-text", [] { return textDialog(eightLines); }});
    list.push_back({"dialogs", "alert-one-line", [] {
                        return alert("Cannot add this as it will exceed the maximum number of layers.");
                    }});
    list.push_back({"dialogs", "alert-eight-lines", [] { return alert(eightLines); }});
    list.push_back({"dialogs", "plugin-alert", [] { return pluginAlert(); }});
    list.push_back({"dialogs", "fade-message", [] { return fadeMessage(); }});
    list.push_back({"dialogs", "preferences-first-run", [] { return preferences(false); }});
    list.push_back({"dialogs", "preferences-colour", [] { return preferences(true); }});
    list.push_back({"dialogs", "slide-in", [] { return slideIn(); }});
    list.push_back({"dialogs", "editable-number", [] { return number(false); }});
    list.push_back({"dialogs", "editable-number-editing", [] { return number(true); }});
});
} // namespace
