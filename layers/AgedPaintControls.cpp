// Aged Paint's Adjust page and the dispatch of its controls.
#include "layers/AgedPaint.h"

#include "layers/EffectControlParts.h"

#include "widgets/SxLabel.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxOffsetControl.h"
#include "widgets/SxSlider.h"


void AgedPaint::buildControls()
{
    Layer::buildControls();
    const auto pages = getTabPages();
    // With no page the control pointers stay as they were, and refreshControls and controlChanged
    // test the ones they use.
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();
    prepareAdjustPage(page);

    page.addFullWidthRow(makeEffectSlider("layerOpacitySlider", popupParent, "Layer Opacity", &opacity, {}, this), false);

    // The control is bound to crackStyle itself, so the order of the segments below is the stored
    // value: Linear is 0 and Angled is 1.
    crackStyleSegment = new SxLabelSegmentController("crackStyleSegmentController", "Crack Style", &crackStyle, false,
                                                     false);
    crackStyleSegment->callback = this;
    // Takes the layout controller's width once it has one, otherwise the page's own width.
    const int columnWidth = page.controller != nullptr && page.controller->getWidth() > 0
                                ? page.controller->getWidth()
                                : page.getWidth();
    crackStyleSegment->setSize(columnWidth, 53);
    crackStyleSegment->addSegments("Linear", 1);
    crackStyleSegment->addSegments("Angled", 1);
    crackStyleSegment->addSegmentTooltip("Aligns cracks to nearly straight");
    crackStyleSegment->addSegmentTooltip("Fractures cracks");
    crackStyleSegment->buildSegments();
    page.addRow(crackStyleSegment, false);

    // The label and the pad share one holder so that refreshControls can show or hide them as a
    // single row.
    auto* holder = new SxComponent();
    holder->setName("crackDirectionComponent");
    holder->setSize(columnWidth, 54);
    sxSetBounds(*holder, "0, 0, left + parent.width, top + 54");
    auto* label = new SxLabel("directionLabel", "Crack Direction");
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setBounds(0, 15, 100, 23);
    holder->addAndMakeVisible(label);
    directionPad = new SxOffsetControl("directionSlider");
    directionPad->onCircle = true;
    directionPad->showPopup = true;
    directionPad->popupParent = popupParent;
    // The pad edits two values. Its angle is the crack direction in radians; its distance goes to
    // directionPadX, which the crack simulation does not read.
    directionPad->bindAngleValue(&direction);
    directionPad->bindDistanceValue(&directionPadX);
    directionPad->callback = this;
    directionPad->setTooltip("Aligns crack in degrees by moving around the circumference of the circle");
    holder->addAndMakeVisible(directionPad);
    sxSetBounds(*directionPad, "100, 0, left + 54, top + 54");
    directionPad->setBounds(100, 0, 54, 54);
    // Shows the current angle now that both values are bound.
    directionPad->update();
    crackDirectionComponent = holder;
    page.addRow(holder, false);

    page.addFullWidthRow(makeEffectSlider("spacingSlider", popupParent, "Spacing", &spacing,
                                    "Increases width between cracks", this),
                         false);
    page.addFullWidthRow(makeEffectSlider("branchingSlider", popupParent, "Branch Length", &branching,
                                    "Increases crack amount and connects them", this),
                         false);
    // The name "allignmentSlider" is spelled the same way in settingsTable; change both together
    // or the row no longer names this control.
    page.addPairRow(makeEffectSlider("irregularitySlider", popupParent, "Irregularity", &irregularity,
                               "Offsets the angle of the crack", this),
                    makeEffectSlider("allignmentSlider", popupParent, "Align", &alignment,
                               "Controls the consistency of the angle", this),
                    false);
    page.addFullWidthRow(makeEffectSlider("paintSensitivitySlider", popupParent, "Paint Sensitivity", &paintSensitivity,
                                    "Recesses the cracks into darker areas", this),
                         false);
    page.addFullWidthRow(makeEffectSlider("variationSlider", popupParent, "Variation", &variation,
                                    "Changes the crack placement", this),
                         false);
    page.addFullWidthRow(makeEffectSlider("depthSlider", popupParent, "Crack Strength", &depth,
                                    "Move right to add depth to the crack", this),
                         false);

    shadowColorPicker = new SxColorChipSelectionSlider("shadowColorPicker", popupParent, "Crack Color", &shadowColor,
                                                       false, false);
    // One control edits two settings: the chip holds the crack colour and the slider its strength,
    // from which makeCrackSetup derives the alpha of the dabs.
    shadowColorPicker->bindFloatValue(&shadowColorStrength);
    shadowColorPicker->addListener(this);
    shadowColorPicker->ownerCallback = this;
    shadowColorPicker->slider->setTooltip("Colorizes the crack and adjusts the opacity");
    if (shadowColorPicker->chip != nullptr)
        shadowColorPicker->chip->setTooltip("Change color");
    page.addRow(shadowColorPicker, false);

    page.layoutRows();
    // Comes after the rows are laid out, since it hides the direction row when the style is
    // Angled.
    refreshControls();
}

void AgedPaint::refreshControls()
{
    const auto pages = getTabPages();
    // The holder is null before buildControls and after destroyControls; the visibility step is
    // then skipped and the rest still runs.
    if (!pages.empty() && pages.front()->controller != nullptr && crackDirectionComponent != nullptr)
    {
        SxMainTabComponent& page = *pages.front();
        // Pending changes are dropped before the new one is set, so updateVisibility works from
        // the current style alone.
        page.controller->clearPendingVisibility();
        page.controller->setComponentVisible(crackDirectionComponent, crackStyle == 0);
        page.updateVisibility(400, true);
    }
    Layer::refreshControls();
    if (directionPad != nullptr)
        directionPad->update();
}

void AgedPaint::destroyControls()
{
    // The page owns these controls, so the pointers are cleared and not deleted. This happens
    // before the base class tears the page down, so that no later refresh can reach a destroyed
    // control through them.
    directionPad = nullptr;
    crackDirectionComponent = nullptr;
    crackStyleSegment = nullptr;
    shadowColorPicker = nullptr;
    BrushMaskLayer::destroyControls();
}

void AgedPaint::imageListItemChosen(GenericImageList*, int)
{
    // Neither argument is needed: the choice just records the change and renders the whole layer
    // again.
    notifyLayerCallback();
    requestRender(nullptr);
}

void AgedPaint::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // The reset button, the tool row (the brush: no render, no undo step; the
    // mask buttons) and the layer opacity.
    if (brushedLayerControlChanged(control))
        return;
    const juce::String name = control->getName();
    // The pad's angle is copied explicitly; the other controls write through the pointers they
    // were bound to, so they need no branch here.
    if (name == "directionSlider" && directionPad != nullptr)
        direction = directionPad->getAngle();
    // A change of crack style has to show or hide the direction row, hence the refresh for every
    // setting.
    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}
