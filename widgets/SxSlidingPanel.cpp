/*
 * Keeps the auto-close setting and moves panels sideways for the panels that share this behaviour.
 * The setting lives in the host's settings file: without a host, reading gives true and storing
 * does nothing. Both slides go through slidePanelBy(), which differs only in direction and easing.
 */
#include "widgets/SxSlidingPanel.h"

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const char* const autoClosePanelKey = "shouldCloseImageList";

juce::PropertiesFile* slidingPanelSettings()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getSettings() : nullptr;
}

void slidePanelBy(EaseComponentAnimator& animator, juce::Component& panel, int dx, int milliseconds, int easeType)
{
    // A positioner would recompute the bounds from its expressions and pull the panel back, so it
    // goes first. The target counts from the panel's present place: from x 800, sliding in by 300
    // ends at 500, and sliding out by 300 returns to 800.
    panel.setPositioner(nullptr);
    const auto from = panel.getBounds();
    animator.animateComponent(&panel, from.translated(dx, 0), 1.0f, milliseconds, false, 0.5, 0.5, easeType);
}
} // namespace

bool sxShouldAutoClosePanel()
{
    auto* settings = slidingPanelSettings();
    return settings == nullptr || settings->getBoolValue(autoClosePanelKey, true);
}

void sxStoreAutoClosePanel(bool autoClose)
{
    if (auto* settings = slidingPanelSettings())
    {
        settings->setValue(autoClosePanelKey, autoClose);
        settings->saveIfNeeded();
    }
}

SxCheckbox* sxMakeAutoCloseCheckbox(juce::Component& parent, SxControlChangedCallback* callback)
{
    auto* box = new SxCheckbox("shouldCloseImageListCheckbox", "Check to Auto-Close", callback);
    parent.addAndMakeVisible(box);
    // In a parent 300 wide and 400 high, the 160-wide box starts at x 150 - 80 + 4 = 74 and y 376.
    sxSetBounds(*box, "(parent.width / 2) - (width / 2) + 4, parent.height - 31 + 7, left + 160, top + 14");
    box->label->setColour(juce::Label::textColourId, juce::Colour(154, 155, 157));
    box->button->setTooltip("Checking this box turns auto-close off and keeps the content panel open. When you are "
                            "done choosing content, use the 'Close' button or click outside the panel.");
    box->setChecked(sxShouldAutoClosePanel());
    return box;
}

void sxSlidePanelIn(EaseComponentAnimator& animator, juce::Component& panel, int distance, int milliseconds)
{
    slidePanelBy(animator, panel, -distance, milliseconds, 10);
}

void sxSlidePanelOut(EaseComponentAnimator& animator, juce::Component& panel, int distance, int milliseconds)
{
    slidePanelBy(animator, panel, distance, milliseconds, 9);
}
