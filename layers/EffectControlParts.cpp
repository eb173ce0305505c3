/*
 * Builds the control rows that several layers share: effect sliders with a link button, the finish
 * picker, and the brush and mask option rows. Each builder creates its controls, binds them to a
 * value supplied by the caller and registers the caller's listener, so changes arrive at the layer
 * and not here. Many positions are text expressions that refer to the parent or to a sibling's
 * component ID. IDs and creation order are therefore part of the layout, and renaming a control
 * can displace the ones placed after it.
 */
#include "layers/EffectControlParts.h"

#include "image/SxRgbaPixel.h"
#include "layers/Layer.h"
#include "tools/SxBrushLineTool.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

// The value is bound before update is called, so the slider is refreshed from the caller's value
// and not from its own initial one. The field behind bound has to outlive the slider.
SxLabelSlider* makeEffectSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                                float* bound, const juce::String& tooltip, juce::Slider::Listener* listener)
{
    auto* slider = new SxLabelSlider(name, popupParent, caption, false);
    slider->bindFloatValue(bound);
    slider->slider->setTooltip(tooltip);
    slider->addListener(listener);
    slider->update();
    return slider;
}

// The button has no pictures yet; showEffectLinkState supplies them, so it has to be called before
// the button can show anything.
SxImageButton* makeEffectLinkButton(const juce::String& name, juce::Button::Listener* listener)
{
    auto* button = new SxImageButton(name);
    button->setTooltip("Link all layers to this setting");
    button->addListener(listener);
    return button;
}

// The three pictures are for the normal, hover and pressed states. A linked button uses the lit
// picture for all three and so does not change under the mouse; an unlinked one lights up only on
// hover or press. A null button is accepted, so this can be called while no controls exist.
void showEffectLinkState(SxImageButton* button, bool linked)
{
    if (button == nullptr)
        return;
    const juce::Image lit = sxInterfaceImage("layer_link-active");
    const juce::Image normal = linked ? lit : sxInterfaceImage("layer_link");
    button->setImages(false, true, true, normal, 1.0f, {}, lit, 1.0f, {}, lit, 1.0f, {});
}

SxLayoutComponent* makeEffectLinkHolder(int height)
{
    auto* holder = new SxLayoutComponent(false, false);
    // The rows for colour enhance and artistic finish get this same name, so it cannot be used to
    // tell the holders apart.
    holder->setName("canvasStrengthHolder");
    holder->setBounds("0, 0, parent.width, " + juce::String(height));
    return holder;
}

// Both controls are added to the holder before their bounds are set, because the expressions refer
// to the parent's width. In a holder 300 wide the link button covers x = 276 to 296, and a slider
// ending at parent.width - 32 stops at 268, leaving a gap of 8.
void placeInEffectLinkHolder(SxLayoutComponent& holder, juce::Component& slider, const juce::String& sliderBounds,
                             juce::Component& linkButton)
{
    holder.addAndMakeVisible(slider);
    sxSetBounds(slider, sliderBounds);
    holder.addAndMakeVisible(linkButton);
    sxSetBounds(linkButton, "parent.width - 24, 16, left + 20, top + 20");
}

namespace
{
// The owner listens to both the slider and the link button, so the names passed in are what its
// handlers can use to tell the rows apart.
EffectLinkRow makeEffectLinkRow(int height, const juce::String& sliderName, juce::Component* popupParent,
                                const juce::String& caption, float* bound, const juce::String& tooltip,
                                const juce::String& sliderBounds, const juce::String& linkButtonName, Layer& owner)
{
    EffectLinkRow row;
    row.holder = makeEffectLinkHolder(height);
    row.slider = makeEffectSlider(sliderName, popupParent, caption, bound, tooltip, &owner);
    row.linkButton = makeEffectLinkButton(linkButtonName, &owner);
    placeInEffectLinkHolder(*row.holder, *row.slider, sliderBounds, *row.linkButton);
    return row;
}
} // namespace

EffectLinkRow makeCanvasStrengthRow(juce::Component* popupParent, float* canvasDepth, Layer& owner)
{
    return makeEffectLinkRow(48, "canvasStrengthSlider", popupParent, "Canvas Strength", canvasDepth,
                             "Adjust the amount of canvas seen in the paint", "0, 0, parent.width - 32, top + 40",
                             "canvasStrengthLinkButton", owner);
}

EffectLinkRow makeColorEnhanceRow(juce::Component* popupParent, float* saturation, Layer& owner)
{
    return makeEffectLinkRow(48, "colorEnhanceSlider", popupParent, "Color Enhance", saturation,
                             "Increase to make the painting bright and colorful", "0, 0, parent.width - 32, top + 40",
                             "colorEnhanceLinkButton", owner);
}

// This slider ends 88 pixels before the right edge, not 32, to make room for the thumbnail of
// makeArtisticFinishList. In a holder 300 wide the slider ends at 212, the thumbnail covers 218 to
// 268 and the link button starts at 276.
EffectLinkRow makeArtisticFinishRow(juce::Component* popupParent, float* overlayStrength, Layer& owner)
{
    return makeEffectLinkRow(52, "artisticFinishStrengthSlider", popupParent, "Artistic Finish", overlayStrength,
                             "Adds mottled light and color to the painting",
                             "0, 4, left + parent.width - 88, top + 40", "artisticFinishLinkButton", owner);
}

// Switches which field the slider edits: the shared one while linked, the layer's own one
// otherwise. This function does not copy a value from one to the other, so a caller that wants
// them equal has to do that itself. Button and slider may each be null.
void showEffectLink(SxImageButton* linkButton, SxLabelSlider* slider, bool linked, float* shared, float* own)
{
    showEffectLinkState(linkButton, linked);
    if (slider != nullptr)
        slider->bindFloatValue(linked ? shared : own);
}

GenericImageList* makeArtisticFinishList(juce::Component& holder, GenericImageListCallback* callback,
                                         const juce::String& selectedName)
{
    auto* list = new GenericImageList(false, false, "0, 0, left + parent.width, top + parent.height", false);
    list->setName("artisticFinishImageList");
    holder.addAndMakeVisible(list);
    list->callback = callback;
    list->setImageSource("Thumbnail_Artistic_Overlay", {});
    list->columns = 3;
    list->tileSize = 65;
    list->isPopup = true;
    list->showNumbers = true;
    list->showSelectionFrame = true;
    list->title = "Artistic Finish";
    list->setSize(50, 50);
    // The source, columns, tile size and popup options are set before build so that it can use
    // them. Selecting by name comes afterwards, when there are items to select from.
    list->build();
    list->setBounds("parent.width - 82, 2, left + 50, top + 50");
    list->selectItemByName(selectedName);
    // The opener button may be absent, so it is tested before the tooltip is set.
    if (list->openerButton != nullptr)
        list->openerButton->setTooltip("Change Finish");
    return list;
}

// The component ID is what other controls' bounds expressions refer to, for example
// strokesLabel1.right. It is separate from the name, which several rows may share.
juce::Label* makeMaskRowLabel(juce::Component& row, const juce::String& name, const juce::String& text,
                              const juce::String& componentId)
{
    auto* label = sxMakeRowCaption(name, text);
    label->setComponentID(componentId);
    row.addAndMakeVisible(label);
    return label;
}

MaskButtonColours cyanMaskButtonColours()
{
    return {SxRgbaPixel::fromArgb(255, 69, 69, 69), SxRgbaPixel::fromArgb(255, 129, 129, 129),
            SxRgbaPixel::fromArgb(255, 79, 195, 212), SxRgbaPixel::fromArgb(255, 59, 59, 59)};
}

SxRoundRectangleButton* makeMaskRowButton(juce::Component& row, const juce::String& name, const juce::String& text,
                                          const juce::String& tooltip, juce::Button::Listener* listener,
                                          const MaskButtonColours& colours)
{
    auto* button = new SxRoundRectangleButton(name, text, tooltip, 3, colours.outline, colours.outlineDown,
                                              colours.fill, colours.fillDown);
    // The name doubles as the component ID, so it must be unique among the controls of the row for
    // expressions that refer to it to find the right button.
    button->setComponentID(name);
    button->addListener(listener);
    row.addAndMakeVisible(button);
    return button;
}

// The buttons form a chain: Fill is placed from the mask label, Clear from Fill and Invert from
// Clear. The label strokesLabel plus the row number therefore has to be in options as well. If it
// ends at x = 100, Fill covers 101 to 166 and Clear starts at 173.
void addMaskFillButtons(juce::Component& options, int row, const MaskFillButtonTexts& texts,
                        juce::Button::Listener* listener, const MaskButtonColours& colours)
{
    const juce::String n(row);
    auto* fill = makeMaskRowButton(options, "fillButton" + n, "Fill", texts.fillTooltip, listener, colours);
    sxSetBounds(*fill, "strokesLabel" + n + ".right + 1, 5, left + 65, top+20");
    auto* clear = makeMaskRowButton(options, "clearButton" + n, "Clear", texts.clearTooltip, listener, colours);
    sxSetBounds(*clear, "fillButton" + n + ".right + 7, 5, left + " + juce::String(texts.clearWidth) + ", top+20");
    auto* invert = makeMaskRowButton(options, "invertButton" + n, "Invert", texts.invertTooltip, listener, colours);
    sxSetBounds(*invert,
                "clearButton" + n + ".right + 7, 5, left + " + juce::String(texts.invertWidth) + ", top+20");
}

SxSlider* addBrushSizeRow(juce::Component& options, int row, juce::Component* popupParent, float* size,
                          double minimum, double maximum, int sliderTop, const juce::String& tooltip,
                          juce::Slider::Listener* listener)
{
    auto* sizeLabel = makeMaskRowLabel(options, "brushSize", "Brush Size:", "brushSize" + juce::String(row));
    sizeLabel->setSize(190, 23);
    sxSetBounds(*sizeLabel, "0, 3, left + 190, top + 23");

    auto* slider = new SxSlider("manualBrushSizeSlider", popupParent);
    // The range is set before the value is bound, because a slider limits its value to its range;
    // the default range could otherwise alter the brush size.
    slider->slider->setRange(minimum, maximum, 1.0);
    slider->bindFloatValue(size);
    slider->update();
    slider->addListener(listener);
    slider->slider->setTooltip(tooltip);
    options.addAndMakeVisible(slider);
    // The caption's box is 190 wide, but the slider lies over it from x = 65 to 215. That ends
    // just before the opacity caption, which addMaskOpacityAndFillControls puts at 220.
    slider->setBounds(65, sliderTop, 150, 21);
    return slider;
}

// A report can carry either the outer control or the slider inside it, so both count as a match.
// The null tests come first because a null control would otherwise equal a null inner slider.
bool isControlOfSlider(const juce::Component* control, const SxSlider* slider)
{
    return slider != nullptr && control != nullptr && (control == slider || control == slider->slider);
}

BrushToolIcons brushToolIcons(bool eraser)
{
    if (eraser)
        return {sxInterfaceImage("icon_Mtab_eraser"), sxInterfaceImage("icon_Mtab_eraser_active")};
    return {sxInterfaceImage("icon_Mtab_brush-on"), sxInterfaceImage("icon_Mtab_brush-on_active")};
}

// The second tool starts at x = 48 while the first ends at 50, so the two overlap by 2 pixels.
void placeBrushOnOffTools(SxTool& on, SxTool& off, const juce::String& onTooltip, const juce::String& offTooltip)
{
    sxSetBounds(on, "0, 0, left + 50, top + 27");
    on.setTooltip(onTooltip);
    sxSetBounds(off, "48, 0, left + 50, top + 27");
    off.setTooltip(offTooltip);
}

BrushOnOffTools makeBrushOnOffTools(const juce::String& onTooltip, const juce::String& offTooltip)
{
    const auto tools = makeBrushToolPair<SxBrushLineTool>(onTooltip, offTooltip);
    return {tools.first, tools.second};
}

// Lays out the rest of the brush row from left to right, each control placed from the one before.
// With the fixed start at 220, the opacity caption ends at 270, the slider covers 275 to 425, the
// mask caption 430 to 472, and Fill starts at 473.
SxSlider* addMaskOpacityAndFillControls(juce::Component& options, int row, const juce::String& opacityLabelName,
                                        const juce::String& opacitySliderName, juce::Component* popupParent,
                                        float* opacity, juce::Slider::Listener* sliderListener,
                                        juce::Button::Listener* buttonListener)
{
    const juce::String n(row);
    auto* opacityLabel = makeMaskRowLabel(options, opacityLabelName, "Opacity:", "brushOpacityLabel" + n);
    sxSetBounds(*opacityLabel, "220, 3, left + 50, top + 23");

    // The slider's ID depends only on whether the row is 1, while its name comes from the caller.
    // The mask caption is placed by the ID, so the caller may choose any name without disturbing
    // the layout.
    const juce::String opacityId = row == 1 ? "manualBrushOpacitySliderPaintOn" : "manualBrushOpacitySliderPaintOff";
    auto* opacitySlider = new SxSlider(opacitySliderName, popupParent);
    opacitySlider->setComponentID(opacityId);
    opacitySlider->bindFloatValue(opacity);
    opacitySlider->update();
    opacitySlider->addListener(sliderListener);
    opacitySlider->slider->setTooltip("Changes the opacity of the brush");
    options.addAndMakeVisible(opacitySlider);
    sxSetBounds(*opacitySlider, "brushOpacityLabel" + n + ".right + 5, 6, left + 150, top + 21");

    auto* maskLabel = makeMaskRowLabel(options, "strokesLabel" + n, "Mask:", "strokesLabel" + n);
    sxSetBounds(*maskLabel, opacityId + ".right + 5, 3, left + 42, top + 23");

    // Has to come after the mask caption has been added, since the Fill button is placed from that
    // caption's right edge.
    addMaskFillButtons(options, row,
                       {"Fills in the entire image", "Clears entire image",
                        "Changes fill or brushed areas to the opposite"},
                       buttonListener);
    return opacitySlider;
}
