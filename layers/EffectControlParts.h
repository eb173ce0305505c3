#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxRgbaPixel.h"
#include "tools/SxBrushLineTool.h"

class GenericImageList;
class Layer;
class GenericImageListCallback;
class SxImageButton;
class SxLabelSlider;
class SxLayoutComponent;
class SxBrushLineTool;
class SxRoundRectangleButton;
class SxSlider;

// Parts the effects' Adjust pages share.

// A captioned slider bound to *bound, reporting to listener.
SxLabelSlider* makeEffectSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                                float* bound, const juce::String& tooltip, juce::Slider::Listener* listener);

// The link button of a holder: the plain link, lit while hovered or pressed.
SxImageButton* makeEffectLinkButton(const juce::String& name, juce::Button::Listener* listener);

// The link button shows the lit link in every state while linked.
void showEffectLinkState(SxImageButton* button, bool linked);

// A holder row ("canvasStrengthHolder", the page's width, height high) for a
// linked slider and its link button.
SxLayoutComponent* makeEffectLinkHolder(int height);

// The slider at sliderBounds and the link button at the holder's right edge.
void placeInEffectLinkHolder(SxLayoutComponent& holder, juce::Component& slider, const juce::String& sliderBounds,
                             juce::Component& linkButton);

// The rows of the settings Alla Prima's family and Soft Paint link between
// layers: the holder, the captioned slider in it and the link button at its
// right edge, owner listening to both.
struct EffectLinkRow
{
    SxLayoutComponent* holder;
    SxLabelSlider* slider;
    SxImageButton* linkButton;
};
// "Canvas Strength", bound to *canvasDepth.
EffectLinkRow makeCanvasStrengthRow(juce::Component* popupParent, float* canvasDepth, Layer& owner);
// "Color Enhance", bound to *saturation.
EffectLinkRow makeColorEnhanceRow(juce::Component* popupParent, float* saturation, Layer& owner);
// "Artistic Finish", bound to *overlayStrength, with room at the right for
// the finish list (makeArtisticFinishList).
EffectLinkRow makeArtisticFinishRow(juce::Component* popupParent, float* overlayStrength, Layer& owner);
// Shows the link state and binds the slider to *shared while linked, to *own
// otherwise; either control may be null.
void showEffectLink(SxImageButton* linkButton, SxLabelSlider* slider, bool linked, float* shared, float* own);

// The artistic-finish list at the right of its holder row, showing
// selectedName, reporting to callback.
GenericImageList* makeArtisticFinishList(juce::Component& holder, GenericImageListCallback* callback,
                                         const juce::String& selectedName);

// The colours of a mask row's rounded buttons: the effects' greys, or the
// add-ons' cyan.
struct MaskButtonColours
{
    SxRgbaPixel outline = SxRgbaPixel::fromArgb(255, 119, 119, 119);
    SxRgbaPixel outlineDown = SxRgbaPixel::fromArgb(255, 99, 99, 99);
    SxRgbaPixel fill = SxRgbaPixel::fromArgb(255, 119, 119, 119);
    SxRgbaPixel fillDown = SxRgbaPixel::fromArgb(255, 99, 99, 99);
};
MaskButtonColours cyanMaskButtonColours();

// The brushed layers' tool rows: a caption and a rounded button (Fill,
// Clear, Invert) added to row.
juce::Label* makeMaskRowLabel(juce::Component& row, const juce::String& name, const juce::String& text,
                              const juce::String& componentId);
SxRoundRectangleButton* makeMaskRowButton(juce::Component& row, const juce::String& name, const juce::String& text,
                                          const juce::String& tooltip, juce::Button::Listener* listener,
                                          const MaskButtonColours& colours = {});

// The texts and widths of the Fill, Clear and Invert buttons of a mask row.
struct MaskFillButtonTexts
{
    juce::String fillTooltip, clearTooltip, invertTooltip;
    int clearWidth = 55;
    int invertWidth = 55;
};
// "fillButton" + row, "clearButton" + row and "invertButton" + row, placed
// one after the other right of the caption "strokesLabel" + row.
void addMaskFillButtons(juce::Component& options, int row, const MaskFillButtonTexts& texts,
                        juce::Button::Listener* listener, const MaskButtonColours& colours = {});

// The "Brush Size:" caption and the "manualBrushSizeSlider" (minimum to
// maximum in whole pixels, bound to *size, at (65, sliderTop) 150 x 21) of a
// brush tool's option row (row 1 the brush-on tool's, 2 the eraser's).
SxSlider* addBrushSizeRow(juce::Component& options, int row, juce::Component* popupParent, float* size,
                          double minimum, double maximum, int sliderTop, const juce::String& tooltip,
                          juce::Slider::Listener* listener);

// Whether control is the slider or its inner slider.
bool isControlOfSlider(const juce::Component* control, const SxSlider* slider);

// The brush-on and eraser tools of a brushed layer's tool bar, side by side,
// with their tooltips.
struct BrushOnOffTools
{
    SxBrushLineTool* on;
    SxBrushLineTool* off;
};
BrushOnOffTools makeBrushOnOffTools(const juce::String& onTooltip, const juce::String& offTooltip);

// The same pair of any brush tool kind (painting on, erasing off): the
// brush-on and eraser icons, side by side, with their tooltips.
struct BrushToolIcons
{
    juce::Image normal, on;
};
BrushToolIcons brushToolIcons(bool eraser);
void placeBrushOnOffTools(SxTool& on, SxTool& off, const juce::String& onTooltip, const juce::String& offTooltip);
template <class BrushToolKind>
std::pair<BrushToolKind*, BrushToolKind*> makeBrushToolPair(const juce::String& onTooltip,
                                                            const juce::String& offTooltip)
{
    const BrushToolIcons onIcons = brushToolIcons(false), offIcons = brushToolIcons(true);
    auto* on = new BrushToolKind("brushOnTool", onIcons.normal, onIcons.normal, onIcons.on, false);
    auto* off = new BrushToolKind("brushOffTool", offIcons.normal, offIcons.normal, offIcons.on, true);
    placeBrushOnOffTools(*on, *off, onTooltip, offTooltip);
    return {on, off};
}

// The rest of a brush tool's option row after its size slider: the opacity
// caption (named opacityLabelName) and slider (named opacitySliderName, bound
// to *opacity), the Mask caption and the Fill, Clear and Invert buttons. Row
// 1 is the brush-on tool's, 2 the eraser's. Returns the opacity slider.
SxSlider* addMaskOpacityAndFillControls(juce::Component& options, int row, const juce::String& opacityLabelName,
                                        const juce::String& opacitySliderName, juce::Component* popupParent,
                                        float* opacity, juce::Slider::Listener* sliderListener,
                                        juce::Button::Listener* buttonListener);
