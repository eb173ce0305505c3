// The canvas layer's control panel and tool: the canvas rows, the painted
// edge's style, picture and strengths, the placement tool that moves the
// edge with its reset and invert buttons, and the dispatch of every change.
#include "layers/CanvasEffectV2.h"

#include <utility>

#include "image/SxImageAlphaByte.h"
#include "image/SxResourcePack.h"
#include "layers/LayerAppHost.h"
#include "tools/SxPlacementTool.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
// The thumbnails of the edge pictures, in the order the edge list shows them.
const char* const canvasEdgeThumbnailGroup = "Thumbnail_Edges";
// The edge list and the custom picture share the right end of the edge row.
const char* const canvasEdgePickerBounds = "parent.width - 50, 8, left + 50, top + 49";
const char* const canvasFillParentBounds = "0, 0, left + parent.width, top + parent.height";

// Normal and over show the first picture, down the second.
void setCanvasToolButtonImages(SxImageButton& button, const juce::String& normalName,
                               const juce::String& downName)
{
    const juce::Image normal = sxInterfaceImage(normalName);
    button.setImages(false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, sxInterfaceImage(downName), 1.0f,
                     {});
}
} // namespace

//==== Page =========================================================================

void CanvasEffectV2::buildControls()
{
    Layer::buildControls();
    SxMainTabComponent* page = buildCanvasRows();
    if (page == nullptr)
        return;
    const int rowWidth = page->controller->getWidth() > 0 ? page->controller->getWidth() : page->getWidth();

    // The edge row: the style on the left, the edge list or the custom
    // picture (whichever the style uses) on the right.
    edgeRow = new SxLayoutComponent(false, false);
    edgeRow->setSize(rowWidth, 60);

    styleComboBox = new SxLabelComboBox("styleComboBox", "Edge Style", this, 120);
    styleComboBox->addItem("Artistic Edge", 1);
    styleComboBox->addItem("Square", 2);
    styleComboBox->addItem("Custom", 3);
    edgeRow->addAndMakeVisible(styleComboBox);
    styleComboBox->setBounds(juce::String("0,20, left + 170, top + 25"));

    customImageComponent = new SxCustomImageComponent("customImageComponent", "Custom Edge");
    customImageComponent->label->setVisible(false);
    sxSetBounds(*customImageComponent->imageButton, canvasFillParentBounds);
    customImageComponent->callbacks.push_back(this);
    edgeRow->addAndMakeVisible(customImageComponent);
    customImageComponent->setBounds(juce::String(canvasEdgePickerBounds));

    edgeImageList = new SxLabelImageList("edgeImageList", "Painted Edge", canvasEdgeThumbnailGroup,
                                         "Painted Edge", false, false, canvasFillParentBounds, true, true);
    // The caption stays hidden: the list sits in the right 50 pixels.
    edgeImageList->label->setVisible(false);
    GenericImageList* list = edgeImageList->imageList;
    list->callback = this;
    list->setColumns(2);
    if (list->openerButton != nullptr)
        list->openerButton->setTooltip("Select an Overlay.");
    sxSetBounds(*list, canvasFillParentBounds);
    edgeRow->addAndMakeVisible(edgeImageList);
    edgeImageList->setBounds(juce::String(canvasEdgePickerBounds));
    list->selectItemByName(edgeImageName);
    page->appendRow(edgeRow);

    paintedEdgeSlider = makeBoundSlider("paintedEdgeSlider", "Painted Edge", &paintedEdgeStrength, {});
    strokeSizeSlider = makeBoundSlider("strokeSizeSlider", "Edge Stroke Size", &strokeSizeStrength,
                                       "Move left for small brush detail or right for thick ones");
    canvasBlendSlider = makeBoundSlider("canvasBlendSlider", "Edge Blend", &canvasBlendStrength,
                                        "Blends the edge with the canvas");
    page->appendRow(paintedEdgeSlider);
    page->appendRow(strokeSizeSlider);
    page->appendRow(canvasBlendSlider);

    page->layoutRows();
    // Selected once the box has its size, which sets the height of its text.
    styleComboBox->comboBox->setSelectedId(paintedEdgeStyleMode + 1, juce::dontSendNotification);
    updateEdgeRows(true);
    refreshControls();
}

void CanvasEffectV2::updateEdgeRows(bool immediate)
{
    SxMainTabComponent* page = getAdjustPage();
    if (strokeSizeSlider == nullptr || canvasBlendSlider == nullptr || page == nullptr ||
        page->controller == nullptr)
        return;
    SxLayoutController& rows = *page->controller;
    rows.clearPendingVisibility();

    // A stored style past Custom renders the pack's edge, as style 0 does.
    const bool square = paintedEdgeStyleMode == styleSquare;
    const bool custom = paintedEdgeStyleMode == styleCustom;
    const bool strokes = !square && paintedEdgeStrength > 0.0f;
    const std::pair<juce::Component*, bool> wanted[] = {{customImageComponent, custom},
                                                        {edgeImageList, !square && !custom},
                                                        {paintedEdgeSlider, !square},
                                                        {strokeSizeSlider, strokes},
                                                        {canvasBlendSlider, strokes}};
    for (const auto& [component, show] : wanted)
        rows.setComponentVisible(component, show);
    page->updateVisibility(immediate ? 0 : 400, false);

    // At once, a hidden control is only made transparent; it is also taken
    // off the screen, so that the custom picture's button, lying over the
    // edge list, does not catch the list's clicks.
    if (immediate)
        for (const auto& [component, show] : wanted)
            if (component != nullptr && !show && component->getAlpha() == 0.0f)
                component->setVisible(false);
}

void CanvasEffectV2::refreshControls()
{
    Layer::refreshControls();
    if (edgeImageList != nullptr)
        edgeImageList->imageList->selectItemByName(edgeImageName);
    const bool customInUse = paintedEdgeStyleMode == styleCustom && customEdge != nullptr;
    if (customInUse && customImageComponent != nullptr)
        customImageComponent->setImage(customEdge);
    if (styleComboBox != nullptr)
        styleComboBox->comboBox->setSelectedId(paintedEdgeStyleMode + 1, juce::dontSendNotification);
    if (inverseButton != nullptr && inverseLabel != nullptr)
    {
        inverseButton->setVisible(customInUse);
        inverseLabel->setVisible(customInUse);
    }
    updateEdgeRows(false);
}

void CanvasEffectV2::destroyControls()
{
    edgeRow = nullptr;
    styleComboBox = nullptr;
    customImageComponent = nullptr;
    edgeImageList = nullptr;
    paintedEdgeSlider = nullptr;
    strokeSizeSlider = nullptr;
    canvasBlendSlider = nullptr;
    forgetCanvasRows();
    // The placement tool and its option row stay with the layer.
    Layer::destroyControls();
}

//==== Tool ===========================================================================

juce::Component* CanvasEffectV2::buildToolButtons()
{
    Layer::buildToolButtons();
    if (edgeTool == nullptr)
    {
        const juce::Image normal = sxInterfaceImage("icon_Mtab_selection_image");
        edgeTool = new SxPlacementTool("placementTool", normal, normal,
                                       sxInterfaceImage("icon_Mtab_selection_image_active"));
        sxSetBounds(*edgeTool, "0, 0, left + 50, top + 27");
        edgeTool->setTooltip("Use this to move around your painted edge.");
        edgeTool->callback = this;
        // A click beside the edge drops the selection (and a second one takes it again).
        edgeTool->clickEmptyToggles = true;

        SxComponent* options = edgeTool->toolUIComponent;
        resetImageToolButton = new SxImageButton("resetImageToolButton");
        setCanvasToolButtonImages(*resetImageToolButton, "icon_Mtab_reset", "icon_Mtab_reset_active");
        options->addAndMakeVisible(resetImageToolButton);
        sxSetBounds(*resetImageToolButton, "0, 3, left + 24, top + 24");
        resetImageToolButton->addListener(this);

        inverseLabel = new SxLabel("inverseLabel", "Invert Edge");
        inverseLabel->setFont(juce::Font(12.0f, juce::Font::plain));
        inverseLabel->setJustificationType(juce::Justification::topRight);
        inverseLabel->setColour(juce::Label::textColourId, juce::Colours::white);
        inverseLabel->setInterceptsMouseClicks(false, false);
        options->addAndMakeVisible(inverseLabel);
        sxSetBounds(*inverseLabel, "30, 9, left + 65, top + 24");

        inverseButton = new SxScaleToFillImageButton("inverseButton", nullptr, false);
        setCanvasToolButtonImages(*inverseButton, "icon_Mtab_invert", "icon_Mtab_invert_active");
        options->addAndMakeVisible(inverseButton);
        sxSetBounds(*inverseButton, "100, 4, left + 24, top + 24");
        inverseButton->addListener(this);
    }
    placementTool = edgeTool;
    removeTool(edgeTool);
    addTool(edgeTool);
    edgePlacement.isSelected = true;
    refreshControls();
    return edgeTool->toolUIComponent;
}

void CanvasEffectV2::deleteEdgeTool()
{
    if (edgeTool == nullptr)
        return;
    removeTool(edgeTool);
    if (auto* host = LayerAppHost::getInstance(); host != nullptr && host->getActiveTool() == edgeTool)
        host->forgetActiveTool();
    if (placementTool == edgeTool)
        placementTool = nullptr;
    // The option row and its buttons go with the tool.
    delete edgeTool;
    edgeTool = nullptr;
    resetImageToolButton = nullptr;
    inverseLabel = nullptr;
    inverseButton = nullptr;
}

//==== Changes ========================================================================

void CanvasEffectV2::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    canvasControlChanged(control);
    const juce::String name = control->getName();

    if (name == "resetImageToolButton")
    {
        const SxStrokePoint working = getWorkingSize();
        setWholeImagePlacement(working.x, working.y);
    }
    else if (name == "inverseButton")
    {
        if (customEdge != nullptr)
            customEdge->invert();
        dropEdgeMask();
    }
    else if (name == "styleComboBox")
    {
        const auto* box = dynamic_cast<juce::ComboBox*>(control);
        const int newStyle =
            box != nullptr && box->getSelectedId() > 0 ? box->getSelectedId() - 1 : paintedEdgeStyleMode;
        // The same style again changes nothing: no render, no undo step.
        if (newStyle == paintedEdgeStyleMode)
        {
            refreshControls();
            return;
        }
        dropEdgeMask();
        paintedEdgeStyleMode = newStyle;
        // Custom without a picture asks for one first; the render and the
        // undo step come with the picture (a cancelled choice goes back).
        if (newStyle == styleCustom && customEdge == nullptr)
        {
            if (customImageComponent != nullptr)
                customImageComponent->openImageChooser();
            refreshControls();
            return;
        }
    }

    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}

void CanvasEffectV2::imageListItemChosen(GenericImageList* list, int index)
{
    if (list == nullptr || list->getName() != "edgeImageList")
        return;
    // The list reports its entry again after every finished panel movement:
    // only a different picture is a change.
    const juce::StringArray names = getResourcePackEntryNames(canvasEdgeThumbnailGroup, false);
    if (index < 0 || index >= names.size() || names[index] == edgeImageName)
        return;
    selectEdgeImage(index);
}
