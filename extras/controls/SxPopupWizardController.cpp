/*
 * Runs a named tour of tip bubbles, one at a time, over the host's main component. The static
 * show() consults and clears a per-name flag in the settings store, then puts a controller on the
 * stack whose loop measures each tip, builds its label and call-out, and blocks in a modal loop
 * before going on. The labels draw through a look-and-feel owned by that controller, so it has to
 * outlive each bubble.
 */
#include "extras/controls/SxPopupWizardController.h"

#include "extras/controls/SxWizardController.h"
#include "widgets/SxToolkitHost.h"

//==== SxWizardCallOutBox ============================================================================

SxWizardCallOutBox::SxWizardCallOutBox(SxComponent* content, juce::Rectangle<int> target, juce::Component* parent,
                                       bool placeAboveOrBelow)
    : SxCallOutBox(content, target, parent, placeAboveOrBelow), aboveOrBelow(placeAboveOrBelow)
{
    // The base placed the box while it was being built, by its own rule.
    refreshPosition();
}

// placeAmong() is handed only the candidate sides, so both areas are stored before it runs. During
// the base constructor a virtual call cannot reach this override, and aboveOrBelow is not yet set,
// which is why the constructor refreshes the position afterwards.
void SxWizardCallOutBox::updatePosition(const juce::Rectangle<int>& target, const juce::Rectangle<int>& available)
{
    targetArea = target;
    availableArea = available;
    if (aboveOrBelow)
        placeAmong({0, 3});
    else
        placeAmong({1, 2});
}

void SxWizardCallOutBox::paint(juce::Graphics& g)
{
    const auto& outline = getOutline();
    g.setColour(juce::Colour(58, 70, 184).withAlpha(fillAlpha));
    g.fillPath(outline);
    // The order of the strokes matters: the turquoise reaches 2 to either side of the outline and
    // the white then covers the inner 1, leaving a turquoise rim of 1 on both sides of the white.
    g.setColour(juce::Colour(84, 197, 213));
    g.strokePath(outline, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour(juce::Colours::white);
    g.strokePath(outline, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==== SxPopupWizardControllerLookAndFeel ============================================================

void SxPopupWizardControllerLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));
    // While the label is being edited its editor shows the text, so only the frame colour is set
    // here for the drawRect() below.
    if (!label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const juce::Font font(getLabelFont(label));
        g.setColour(label.findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
        g.setFont(font);
        const auto border = label.getBorderSize();
        // The y argument is a baseline, not a top edge. The left border serves as the margin on
        // both sides: a label 205 wide with a border of 5 wraps its text at 195.
        g.drawMultiLineText(label.getText(), border.getLeft(), juce::roundToInt(font.getAscent()),
                            label.getWidth() - 2 * border.getLeft());
        g.setColour(label.findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha));
    }
    else if (label.isEnabled())
        g.setColour(label.findColour(juce::Label::outlineColourId));
    g.drawRect(label.getLocalBounds());
}

//==== SxPopupWizardController =======================================================================

juce::String SxPopupWizardController::settingsKey(const juce::String& name)
{
    return "SxPopupWizardController" + name;
}

// Serves for measuring only: showNextTip() takes the width and height from the layout and leaves
// the drawing to the label, so the colour passed in has no effect on the bubble.
juce::TextLayout SxPopupWizardController::layoutTipText(const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::left);
    attributed.append(text, juce::Font(15.0f, juce::Font::bold), colour);
    juce::TextLayout layout;
    layout.createLayout(attributed, 250.0f);
    return layout;
}

void SxPopupWizardController::show(const juce::String& name, const std::vector<SxPopupWizardTip>& tips, bool force)
{
    auto* host = SxToolkitHost::getInstance();
    auto* store = host != nullptr ? host->getSettings() : nullptr;
    // The flag is read before it is overwritten below. A name with no entry reads as true, so its
    // first tour runs; without a store the tour runs on every call.
    const bool shouldRun = store == nullptr || store->getBoolValue(settingsKey(name), true);
    if (store != nullptr)
    {
        // An empty value reads back as false.
        store->setValue(settingsKey(name), juce::String());
        // Saved before the first bubble opens, so a tour that is cut short still counts as shown.
        store->saveIfNeeded();
    }
    if (!shouldRun && !force)
        return;
    SxPopupWizardController tour(tips);
    tour.showNextTip();
}

SxPopupWizardController::SxPopupWizardController(const std::vector<SxPopupWizardTip>& tourTips)
    : SxComponent("SxPopupWizardController"), lookAndFeel(std::make_unique<SxPopupWizardControllerLookAndFeel>()),
      tips(tourTips)
{
}

SxPopupWizardController::~SxPopupWizardController() = default;

// currentTip starts at -1 and is raised before each test, so the first pass takes index 0 and a
// skipped tip is used up. Once the list is exhausted, a further call shows nothing.
void SxPopupWizardController::showNextTip()
{
    auto* host = SxToolkitHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    while (++currentTip < static_cast<int>(tips.size()))
    {
        const auto& tip = tips[static_cast<size_t>(currentTip)];
        auto* target = tip.target.getComponent();
        // main can only be non-null when host is, so host may be dereferenced further down.
        if (main == nullptr || target == nullptr)
            continue;

        const auto layout = layoutTipText(tip.text, juce::Colours::black);
        // The casts drop the fraction before the margin is added: a layout 180.6 wide gives a tip
        // width of 185.
        const int tipW = static_cast<int>(layout.getWidth()) + 5, tipH = static_cast<int>(layout.getHeight()) + 5;
        auto* content = new SxComponent(juce::String());
        content->setSize(tipW, tipH);
        auto* label = new juce::Label("tipLabel", tip.text);
        label->setLookAndFeel(lookAndFeel.get());
        label->setBorderSize(juce::BorderSize<int>(5, 5, 5, 5));
        label->setMinimumHorizontalScale(0.9f);
        label->setFont(juce::Font(15.0f, juce::Font::plain));
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        content->addAndMakeVisible(label);
        label->setJustificationType(juce::Justification::topLeft);
        label->setInterceptsMouseClicks(false, false);
        label->setBounds(0, 0, tipW, tipH);

        // A component's bounds are relative to its parent, so the conversion starts from the
        // parent; a target without one uses its own local area. Without transforms, a target at
        // (10, 20) in a parent at (100, 50) of main lands at (110, 70).
        const auto area = target->getParentComponent() != nullptr
                              ? main->getLocalArea(target->getParentComponent(), target->getBounds())
                              : main->getLocalArea(target, target->getLocalBounds());
        // Either component may be deleted while the modal loop runs, so both are held by pointers
        // that turn null in that case.
        juce::Component::SafePointer<SxComponent> contentGuard(content);
        juce::Component::SafePointer<SxWizardCallOutBox> box(
            new SxWizardCallOutBox(content, area, main, tip.aboveOrBelow));
        currentCallOut = box.getComponent();
        host->showModal(box.getComponent(), false);
        sxWizardModalLoop()(*box);

        // The bubble goes with its content once the user is done with it.
        if (auto* shown = box.getComponent())
        {
            if (!shown->isDismissed())
                shown->dismiss();
            delete shown;
        }
        currentCallOut = nullptr;
        // Deleting a null pointer does nothing, so this also holds when the content has already
        // gone with its box.
        delete contentGuard.getComponent();
    }
}
