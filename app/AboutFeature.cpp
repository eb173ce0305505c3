/*
 * Shows the about box and the preferences panel as children of the host's parent component, and
 * opens the maker's web pages. A SafePointer watches each of the two, so while one still exists a
 * second request to show it does nothing. The about box dismisses itself. The preferences panel
 * goes by way of the host: it slides in and turns modal, a button click slides it out and starts
 * the host's timer, and closePreferencesPanel then ends the modal state and deletes it.
 */
#include "app/AboutFeature.h"

#include "platform/SxOpener.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxInputCloseComponent.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxPreferenceComponent.h"
#include "widgets/SxRoundedComponent.h"

namespace
{
// The about box: modal from its construction, closed by a click on it or
// beside it, or by Escape or Return.
class AboutBoxComponent : public SxInputCloseComponent
{
  public:
    AboutBoxComponent() : SxInputCloseComponent("aboutBox") { setWantsKeyboardFocus(true); }

    void mouseUp(const juce::MouseEvent&) override { closeSoon(); }
    void inputAttemptWhenModal() override { closeSoon(); }
    bool keyPressed(const juce::KeyPress& key) override
    {
        if (key.isKeyCode(juce::KeyPress::escapeKey) || key.isKeyCode(juce::KeyPress::returnKey))
        {
            closeSoon();
            return true;
        }
        return false;
    }

  private:
    // dismiss() deletes the box: not from inside its own event handling.
    void closeSoon()
    {
        // The message runs after the event has returned, when the box may already be gone: a click
        // and a key press can queue two closes, and the second then finds a null pointer.
        juce::Component::SafePointer<AboutBoxComponent> box(this);
        juce::MessageManager::callAsync([box] {
            if (auto* b = box.getComponent())
                b->dismiss();
        });
    }
};

juce::Label* addAboutLabel(juce::Component& box, const juce::String& name, const juce::String& text, int y)
{
    auto* label = new juce::Label(name, text);
    label->setFont(juce::Font(15.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    // Clicks pass through to the box, whose mouseUp closes it.
    label->setInterceptsMouseClicks(false, false);
    box.addAndMakeVisible(label);
    label->setBounds(184, y, 180, 22);
    return label;
}

juce::String versionText(int number)
{
    // Major is whatever lies above the low 16 bits, minor and patch are one byte each: 131844 is 2
    // x 65536 + 3 x 256 + 4 and gives "2.3.4".
    return juce::String(number >> 16) + "." + juce::String((number >> 8) & 0xff) + "." + juce::String(number & 0xff);
}
} // namespace

AboutFeature::AboutFeature(AboutFeatureHost& aboutHost) : host(aboutHost) {}

// Defined here, where EaseComponentAnimator is a complete type: the header only declares it, and
// the unique_ptr needs its destructor.
AboutFeature::~AboutFeature() = default;

//==== About box ========================================================================================

void AboutFeature::showAboutBox()
{
    if (aboutBox != nullptr)
        return;
    juce::Component& parent = host.getFeatureParent();
    auto* box = new AboutBoxComponent();
    aboutBox = box;
    parent.addAndMakeVisible(box);
    // Centred on the canvas: left of the control panel, above the preset
    // panel (in the middle of the component while these are not built).
    if (parent.findChildWithID("effectControlComponent") != nullptr &&
        parent.findChildWithID("presetControlComponent") != nullptr)
        sxSetBounds(*box,
                    "((effectControlComponent.left) / 2) - 200, ((presetControlComponent.top) / 2) - 98, "
                    "left + 400, top + 197");
    else
        sxSetBounds(*box, "((parent.width) / 2) - 200, ((parent.height) / 2) - 98, left + 400, top + 197");

    auto* rounded = new SxRoundedComponent("aboutBoxRounded", 4.5f, false, false, true, false);
    box->addAndMakeVisible(rounded);
    sxSetBounds(*rounded, "0, 0, left + parent.width, top + parent.height");
    rounded->setInterceptsMouseClicks(false, false);

    auto* icon = new juce::ImageComponent("aboutBoxIcon");
    icon->setImage(sxApplicationIcon(), juce::RectanglePlacement::stretchToFit);
    icon->setInterceptsMouseClicks(false, false);
    rounded->addAndMakeVisible(icon);
    sxSetBounds(*icon, "34, 33, left + 130, top + 130");

    addAboutLabel(*box, "aboutBoxName", host.getAppName(), 62);
    addAboutLabel(*box, "aboutBoxVersion", "Version " + versionText(host.getVersionNumber()), 87);
    addAboutLabel(*box, "aboutBoxMaker", host.getMakerName(), 112);
    box->toFront(false);
}

//==== Preferences ======================================================================================

void AboutFeature::showPreferences()
{
    // The pointer stays set while the panel slides out, so it cannot be opened again until
    // closePreferencesPanel has run.
    if (preferencesPanel != nullptr)
        return;
    if (dialogAnimator == nullptr)
        dialogAnimator = std::make_unique<EaseComponentAnimator>();

    auto* panel = new SxPreferenceComponent();
    panel->setName("preferenceDialog");
    preferencesPanel = panel;
    host.getFeatureParent().addAndMakeVisible(panel);
    // Above the window's top edge, then free of its expression so that it can slide.
    sxSetBounds(*panel, "(parent.width / 2) - (width / 2), -236, left+450, top+235");
    panel->setPositioner(nullptr);
    // The panel is 235 high and starts at y -236, just out of sight; moving it down by 235 - 25 =
    // 210 leaves it at -26, with its top 26 pixels still above the edge.
    dialogAnimator->animateComponent(panel, panel->getBounds().translated(0, panel->getHeight() - 25), 1.0f,
                                     300, false, 0.5, 0.5, 10);
    host.showModal(panel, true);
}

bool AboutFeature::handlePreferenceControl(juce::Component* control)
{
    if (control == nullptr)
        return false;
    const juce::String name = control->getName();
    if (name != "cancelPreferenceButton" && name != "savePreferenceDoneButton")
        return false;
    // From here the control is one of the two, so the answer is true even when the click has no
    // effect.
    auto* panel = preferencesPanel.getComponent();
    // A click while it still slides (in or out) is ignored.
    if (panel == nullptr || (dialogAnimator != nullptr && dialogAnimator->isAnimating(panel)))
        return true;
    const auto bounds = panel->getBounds();
    // From y -26 the target is -26 - 235 - 47 = -308, clear of the window. The animator exists
    // whenever a panel does, because showPreferences creates it first.
    dialogAnimator->animateComponent(panel, bounds.withY(bounds.getY() - bounds.getHeight() - 47), 1.0f, 300,
                                     false, 0.5, 0.5, 9);
    host.closePreferencesPanelLater(300);
    return true;
}

void AboutFeature::closePreferencesPanel()
{
    auto* panel = preferencesPanel.getComponent();
    if (panel == nullptr)
        return;
    // The animator and the modal state let go of the panel before it is deleted;
    // removeChildComponent only detaches it, so the delete below is what frees it.
    if (dialogAnimator != nullptr)
        dialogAnimator->cancelAnimation(panel, true);
    host.endModal(panel);
    host.getFeatureParent().removeChildComponent(panel);
    preferencesPanel = nullptr;
    delete panel;
}

void AboutFeature::stop()
{
    if (dialogAnimator != nullptr)
        dialogAnimator->cancelAllAnimations(false);
}

//==== Web pages ========================================================================================

bool AboutFeature::openMakerPage(const juce::String& path)
{
    return SxOpener::openMakerPage(host.getMakerWebHost(), path);
}
