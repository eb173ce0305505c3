/*
 * Both kinds of picture take the same route: show() finds the main component, claims the name in
 * the settings, adds a component that owns itself and has the toolkit host make it modal. A click
 * ends the modal state and deletes the component. They differ in the wait: the card's show()
 * returns at once, while the cover's runs the replaceable modal loop and may find the cover gone
 * afterwards.
 */
#include "extras/controls/SxWizardController.h"

#include "widgets/SxToolkitHost.h"

namespace
{
juce::PropertiesFile* wizardSettings()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getSettings() : nullptr;
}

// True when the name was not seen yet (or force is set); marks it seen.
bool claimWizardShowing(const juce::String& key, bool force)
{
    // Without a store nothing can be remembered, so each request counts as the first. With one, a
    // missing key reads as true. A forced showing marks the name as well.
    auto* store = wizardSettings();
    const bool shouldOpen = store == nullptr || store->getBoolValue(key, true);
    if (!shouldOpen && !force)
        return false;
    if (store != nullptr)
    {
        // An empty value reads back as false.
        store->setValue(key, juce::String());
        // Saved before the picture is on screen, so the name counts as seen even if the program
        // ends while the picture is up.
        store->saveIfNeeded();
    }
    return true;
}

juce::Component* wizardParent()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getMainComponent() : nullptr;
}

void endWizardModal(juce::Component* component)
{
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(component);
}
} // namespace

// Returns a reference to one shared function, so assigning to it changes the wait of later calls
// too. Where modal loops are not permitted, the default returns at once and the cover is still up
// when show() returns.
std::function<void(juce::Component&)>& sxWizardModalLoop()
{
    static std::function<void(juce::Component&)> loop = [](juce::Component& modal) {
#if JUCE_MODAL_LOOPS_PERMITTED
        modal.runModalLoop();
#else
        juce::ignoreUnused(modal);
#endif
    };
    return loop;
}

//==== SxSingleWizardController ======================================================================

juce::String SxSingleWizardController::settingsKey(const juce::String& name)
{
    // The card and the cover use different prefixes, so the same name is remembered separately for
    // each. Changing a prefix would make pictures already seen appear again.
    return "SxSingleWizardShouldOpen_" + name;
}

SxSingleWizardController* SxSingleWizardController::show(const juce::Image& image, const juce::String& name,
                                                         bool force, bool fadeIn, int bottomMargin,
                                                         bool centreVertically)
{
    auto* parent = wizardParent();
    // The parent is tested first: with nowhere to show the card, the name must not be marked as
    // seen.
    if (parent == nullptr || !claimWizardShowing(settingsKey(name), force))
        return nullptr;
    auto* card = new SxSingleWizardController(image);
    parent->addAndMakeVisible(card);
    // Half the picture's pixels, rounded down: a 600 x 400 picture gives a 300 x 200 card. With a
    // bottomMargin of 30 its top is at parent.height - 230, which leaves 30 free below it.
    const juce::String w(image.getWidth() / 2), h(image.getHeight() / 2);
    const juce::String across = "(parent.width / 2) - (" + w + " / 2 )";
    if (centreVertically)
        sxSetBounds(*card, across + " , (parent.height -" + h + ") / 2, left + " + w + " , top + " + h);
    else
        sxSetBounds(*card, across + " , parent.height -" + juce::String(image.getHeight() / 2 + bottomMargin) +
                               ", left + " + w + " , top + " + h);
    if (fadeIn)
    {
        card->setAlpha(0.0f);
        card->animator.fadeIn(card, 700);
    }
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(card, true);
    return card;
}

SxSingleWizardController::SxSingleWizardController(const juce::Image& picture) : image(picture) {}

void SxSingleWizardController::mouseUp(const juce::MouseEvent&)
{
    dismiss();
}

void SxSingleWizardController::dismiss()
{
    // The host lets go of the card while it is still a valid object. Deletion comes last, and
    // neither this method nor mouseUp may touch a member after it.
    endWizardModal(this);
    delete this;
}

void SxSingleWizardController::paint(juce::Graphics& g)
{
    g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight(), false);
}

//==== SxWizardController ============================================================================

juce::String SxWizardController::settingsKey(const juce::String& name)
{
    return "SxWizardControllerShouldOpen_" + name;
}

SxWizardController* SxWizardController::show(const juce::Image& image, const juce::String& name, bool force)
{
    auto* parent = wizardParent();
    if (parent == nullptr || !claimWizardShowing(settingsKey(name), force))
        return nullptr;
    // A click during the wait deletes the cover. The SafePointer then turns null, so the return
    // value never dangles.
    juce::Component::SafePointer<SxWizardController> cover(new SxWizardController(image));
    parent->addAndMakeVisible(cover.getComponent());
    cover->setBounds("0, 0, left + parent.width, top + parent.height");
    cover->repaint();
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(cover.getComponent(), false);
    sxWizardModalLoop()(*cover);
    return cover.getComponent();
}

SxWizardController::SxWizardController(const juce::Image& picture) : SxComponent(juce::String()), image(picture) {}

void SxWizardController::mouseDown(const juce::MouseEvent&)
{
    // Same order as the card's dismiss(): end the modal state, then delete, then touch nothing.
    // The deletion also clears the pointer held by show().
    endWizardModal(this);
    delete this;
}

void SxWizardController::paint(juce::Graphics& g)
{
    // The cast picks the overload that takes alpha as 0 to 255 instead of 0.0 to 1.0; 195 is about
    // 76 percent black.
    g.fillAll(juce::Colours::black.withAlpha(static_cast<juce::uint8>(195)));
    // In an 800 x 600 main component a 400 x 300 picture is shown as 200 x 150 at x = 400 - 100 =
    // 300 and y = 300 - 75 = 225.
    const int w = image.getWidth() / 2, h = image.getHeight() / 2;
    const int x = getWidth() / 2 - w / 2, y = getHeight() / 2 - h / 2;
    g.setOpacity(1.0f);
    g.drawImage(image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight(), false);
    g.setColour(juce::Colour(150, 150, 150));
    g.drawRoundedRectangle(juce::Rectangle<int>(x, y, w, h).toFloat(), 7.0f, 5.0f);
}
