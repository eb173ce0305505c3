// The signature layer's Adjust page (the Type and Paint panels), its
// placement tool with the drag preview, and the dispatch of every change.
#include <algorithm>

#include "foundation/SxResourceTable.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/DocumentOverlay.h"
#include "layers/EffectControlParts.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/VelumbraSignatureLayer.h"
#include "tools/SxCenterResizePlacementTool.h"
#include "widgets/ColorComponent.h"
#include "widgets/SegmentController.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxScroller.h"
#include "widgets/SxSlider.h"

namespace
{
// The Type panel lends the shared font box back before its children go.
class SignatureTypePanel : public ColorComponent
{
public:
    // Runs before the base destructor, so the shared box is already out when the base deals with
    // its children. The parent test matters because another layer's Type panel may have taken the
    // box over in the meantime; then it is left where it is.
    ~SignatureTypePanel() override
    {
        if (auto* combo = VelumbraSignatureLayer::getSharedFontCombo(false))
            if (combo->getParentComponent() == this)
                removeChildComponent(combo);
    }
};

// The alignment bar with its three pictures over the segments.
class SignatureAlignmentBar : public SegmentController
{
public:
    SignatureAlignmentBar() : SegmentController(true)
    {
        // The order must match the values of alignmentMode: 0 left, 1 centre, 2 right.
        const char* names[] = {"align_left", "align_center", "align_right"};
        for (int i = 0; i < 3; ++i)
            icons[i] = signatureStickerImage(names[i]);
    }

    // JUCE calls this after the child components have painted, so the pictures land on top of the
    // segments.
    void paintOverChildren(juce::Graphics& g) override
    {
        // Centres as fractions of the bar's width. At the 122 x 27 set in buildControls the first
        // is 0.15 * 122 = 18.3, so its 16 pixel picture spans 10.3 to 26.3 across and 5.5 to 21.5
        // down.
        const float centres[] = {0.15f, 0.49f, 0.81f};
        for (int i = 0; i < 3; ++i)
        {
            if (!icons[i].isValid())
                continue;
            const float cx = (float) getWidth() * centres[i];
            const float cy = (float) getHeight() * 0.5f;
            g.drawImage(icons[i], juce::Rectangle<float>(cx - 8.0f, cy - 8.0f, 16.0f, 16.0f),
                        juce::RectanglePlacement::centred);
        }
    }

    // A sticker picture by name; the table's first picture stands in for a
    // missing one.
    static juce::Image signatureStickerImage(const juce::String& name)
    {
        const SxResourceTable& table = funStuffImageTable();
        const char* data = nullptr;
        int size = 0;
        // The row count is tested so that an empty table leaves data null and ends in the invalid
        // image below, which paintOverChildren skips.
        if (!table.findData(name, data, size) && table.getNumRows() > 0)
        {
            data = table.getRow(0).data;
            size = table.getRow(0).size;
        }
        if (data == nullptr || size <= 0)
            return {};
        // The cache goes by the address of the data, so bars built again can share one decoded
        // picture.
        return juce::ImageCache::getFromMemory(data, size);
    }

    juce::Image icons[3];
};

// Labels sit at the very top of a panel, 17 pixels high, which leaves the rows from 18 down to the
// controls they describe. Only x differs between callers.
SxLabel* makeSignaturePanelLabel(const juce::String& name, const juce::String& text, int x)
{
    auto* label = new SxLabel(name, text);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour::fromRGB(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setBounds(x, 0, 70, 17);
    return label;
}

juce::String signaturePanelBounds()
{
    // Both panels take this same rectangle and lie on top of each other; refreshControls decides
    // which one shows. It starts at 55, just below the 53 pixel style bar, and ends at 285 inside
    // the 300 pixel container.
    return "0, 55, left + parent.width, top + 230";
}
} // namespace

//==== Page =========================================================================================

void VelumbraSignatureLayer::buildControls()
{
    // Covers a page opened before sourceImageChanged has made a mask. An existing mask is kept, as
    // the pad and the editor dialog are both handed this one.
    if (padMask == nullptr)
    {
        padMask = new SxImageAlphaByte(padWidth, padHeight);
        padMask->fill(255);
    }
    Layer::buildControls();
    const auto pages = getTabPages();
    // Without a page nothing below is made, so the control pointers stay null and the other
    // methods skip them.
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();
    prepareAdjustPage(page);

    page.addFullWidthRow(
        makeEffectSlider("layerOpacitySlider", popupParent, "Layer Opacity", &opacity,
                         "The overall strength of the layer. Move this to the left to make this layer more "
                         "transparent and show the layers below. Great for blending layers together.",
                         this),
        false);
    // The sliders get the addresses of the fields and write to them directly, which is why
    // controlChanged has no branch for them. Their names also stand in the rows of settingsTable,
    // so rename both together.
    page.addPairRow(makeEffectSlider("brushSizeSlider", popupParent, "Stroke Size", &brushSize,
                                     "Move left for small detailed strokes and right for large thick strokes. "
                                     "The smaller the strokes the more accurate the drawing.",
                                     this),
                    makeEffectSlider("brushThicknessSlider", popupParent, "Stroke Volume", &brushThickness,
                                     "Adjusts the overall thickness of the strokes.", this),
                    false);

    auto* container = new SxLayoutComponent(false, false);
    container->setName("funStuffUIContainer");
    sxSetBounds(*container, "0, 0, left + 227, top + 300");
    // The widths below need a real number, so 227, the width asked for above, stands in if the
    // container has none yet.
    const int width = container->getWidth() > 0 ? container->getWidth() : 227;

    // The bar is bound to sigStyle by address, so segmentChanged does not assign it; it only
    // passes the change on to be committed.
    sigStyleSegment = new SxLabelSegmentController("sigStyleSegmentController", "Signature Style", &sigStyle, false,
                                                   false);
    sigStyleSegment->callback = this;
    sigStyleSegment->setSize(width, 53);
    sigStyleSegment->addSegments("Type", 1);
    sigStyleSegment->addSegments("Paint", 1);
    sigStyleSegment->addSegmentTooltip("Sign using keyboard and fonts installed on your device.");
    sigStyleSegment->addSegmentTooltip("Manually sign using a paint editor.");
    sigStyleSegment->buildSegments();
    container->addAndMakeVisible(sigStyleSegment);
    sigStyleSegment->setTopLeftPosition(0, 0);

    // The Paint panel: the preview of the drawing, which opens the editor.
    paintPanel = new ColorComponent();
    paintPanel->setName("paintPanel");
    container->addAndMakeVisible(paintPanel);
    sxSetBounds(*paintPanel, signaturePanelBounds());
    paintPanel->addAndMakeVisible(makeSignaturePanelLabel("paintEditorLabel", "Paint Editor", 0));
    previewPad = new SxDrawOnCanvasComponent("signatureDrawnComponent", this);
    // The pad only shows the strokes. Drawing happens in drawDialog, and drawingApplied brings the
    // result back here.
    previewPad->drawingEnabled = false;
    paintPanel->addAndMakeVisible(previewPad);
    sxSetBounds(*previewPad, "5, 20, parent.width - 5, top + 90");
    previewPad->setStrokes(signatureStrokes);
    previewPad->setMaskImage(padMask);
    previewPad->setBrushSize(20.0f);
    // Comes after strokes, mask and brush size are set, so that the first picture is drawn from
    // all three.
    previewPad->redrawStrokes();
    // A transparent button with the pad's exact bounds. It is added after the pad and so lies in
    // front of it, turning a click anywhere on the preview into a request for the editor.
    previewButton = new SxColorButton("sigEditColorButton", juce::Colours::transparentBlack, juce::Colours::black,
                                      false);
    previewButton->setTooltip("Select this box to open paint editor");
    previewButton->addListener(this);
    paintPanel->addAndMakeVisible(previewButton);
    sxSetBounds(*previewButton, "5, 20, parent.width - 5, top + 90");
    editButton = new SxThreeImageButton("editSigButton", "Edit", false);
    editButton->setTooltip("Open paint editor to change or redo signature.");
    editButton->addListener(this);
    paintPanel->addAndMakeVisible(editButton);
    editButton->setBounds(160, 121, 72, 26);
    drawDialog = new SxDrawCanvasDialogComponent("drawDialog", this);
    drawDialog->setVisible(false);
    // Added hidden; controlChanged shows it when either edit button is pressed.
    paintPanel->addChildComponent(drawDialog);
    paintColourChip = new SxColorChipSelectionSlider("colorPicker", popupParent, "Paint Color", &sigColor, false,
                                                     false);
    // This chip and the Type panel's chip are bound to the same colour and strength. A change made
    // in one panel therefore holds for the other, and refreshControls updates both.
    paintColourChip->bindFloatValue(&sigColorStrength);
    paintColourChip->ownerCallback = this;
    paintColourChip->addListener(this);
    paintColourChip->slider->setTooltip("Change opacity of signature.");
    paintColourChip->chip->setTooltip("Select to change paint color.");
    paintPanel->addAndMakeVisible(paintColourChip);
    sxSetBounds(*paintColourChip, "0, 150, left + parent.width - 3, top + 45");
    paintColourChip->update();

    // The Type panel: spacing, alignment, the text, the font and the colour.
    typePanel = new SignatureTypePanel();
    typePanel->setName("typePanel");
    container->addAndMakeVisible(typePanel);
    // Must come before the alignment bar is placed, because that bar reads the panel's width: at
    // 227 it starts at 227 - 126 = 101 and ends at 223.
    sxSetBounds(*typePanel, signaturePanelBounds());
    typePanel->addAndMakeVisible(makeSignaturePanelLabel("lineSpacingLabel", "Line Spacing", 0));
    lineSpacingSegment = new SegmentController(true);
    lineSpacingSegment->setName("lineSpacingSegmentController");
    lineSpacingSegment->setBounds(2, 18, 90, 27);
    lineSpacingSegment->addSegments("Single", 1);
    lineSpacingSegment->addSegments("Double", 1);
    for (int i = 0; i < 2; ++i)
        lineSpacingSegment->addSegmentTooltip("Switch between single and doubled spacing between lines of text");
    lineSpacingSegment->buildSegments();
    lineSpacingSegment->callback = this;
    typePanel->addAndMakeVisible(lineSpacingSegment);
    typePanel->addAndMakeVisible(makeSignaturePanelLabel("textAlignLabel", "Text Align", 105));
    alignmentSegment = new SignatureAlignmentBar();
    alignmentSegment->setName("componentSegController");
    alignmentSegment->setBounds(typePanel->getWidth() - 126, 18, 122, 27);
    // The captions are blank because SignatureAlignmentBar paints its pictures over the segments.
    alignmentSegment->addSegments(" ", 3);
    for (int i = 0; i < 3; ++i)
        alignmentSegment->addSegmentTooltip("Aligns the on-document text to the left, center or right (does not "
                                            "show change in the text editor)");
    alignmentSegment->buildSegments();
    alignmentSegment->callback = this;
    typePanel->addAndMakeVisible(alignmentSegment);

    textEditor = new juce::TextEditor("SxJorvTextItemTextEditor");
    textEditor->setTextToShowWhenEmpty("Bubble Text....", juce::Colour::fromRGB(105, 105, 105));
    textEditor->setMultiLine(true, true);
    // Return starts a new line in the signature and does not apply the text; the Apply button does
    // that.
    textEditor->setReturnKeyStartsNewLine(true);
    // Made once and kept by the layer across page rebuilds. The editor only points to it, so
    // destroyControls and the destructor detach it before the look can go.
    if (editorScrollerLook == nullptr)
        editorScrollerLook = std::make_unique<SxScrollerLookAndFeel>();
    textEditor->setLookAndFeel(editorScrollerLook.get());
    textEditor->setScrollBarThickness(10);
    // Set before the text, because setFont of a JUCE editor affects only text that is inserted
    // afterwards.
    textEditor->setFont(fontForId(currentSelectedFont, 16.0f));
    // Passing false sends no change message, and the listener is added only afterwards, so opening
    // the page does not count as an edit.
    textEditor->setText(text, false);
    textEditor->addListener(this);
    typePanel->addAndMakeVisible(textEditor);
    sxSetBounds(*textEditor, "5, 53, parent.width - 5, top + 86");

    applyButton = new SxThreeImageButton("jorvTextItemApplyButton", "Apply", false);
    applyButton->setTooltip("Use this to update signature changes.");
    applyButton->addListener(this);
    typePanel->addAndMakeVisible(applyButton);
    applyButton->setBounds(160, 147, 72, 26);

    if (SxComboBox* combo = getSharedFontCombo(true))
    {
        // Adding the box moves it out of any panel that still holds it, since a JUCE component has
        // one parent. From here on this panel shows it, and refreshControls puts this layer's font
        // into it.
        typePanel->addAndMakeVisible(combo);
        combo->setBounds(4, 147, 146, 26);
        combo->addListener(this);
        combo->setTooltip("Browse through the font styles installed on your computer.");
    }
    textColourChip = new SxColorChipSelectionSlider("colorPicker", popupParent, "Text Color", &sigColor, false,
                                                    false);
    textColourChip->bindFloatValue(&sigColorStrength);
    textColourChip->ownerCallback = this;
    textColourChip->addListener(this);
    textColourChip->slider->setTooltip("Change opacity of signature.");
    textColourChip->chip->setTooltip("Select to change paint color.");
    typePanel->addAndMakeVisible(textColourChip);
    sxSetBounds(*textColourChip, "0, 175, left + parent.width - 3, top + 45");
    textColourChip->update();

    page.addRow(container, false);
    page.setSpaceAbove(container, -4);
    // The page, not only its rows: the scrolled column takes the rows'
    // height, or nothing of the page shows.
    page.layoutRows();
    // Needed last: until now both panels lie over each other fully visible, and the bars and the
    // font box do not yet show the layer's values.
    refreshControls();
}

void VelumbraSignatureLayer::refreshControls()
{
    Layer::refreshControls();
    if (sigStyleSegment != nullptr && typePanel != nullptr && paintPanel != nullptr)
    {
        // The hidden panel is made transparent and stays in the layout. Any style other than 0
        // counts as Paint here.
        typePanel->setAlpha(sigStyle == 0 ? 1.0f : 0.0f);
        paintPanel->setAlpha(sigStyle == 0 ? 0.0f : 1.0f);
        // A transparent panel must not catch the other's clicks.
        typePanel->setInterceptsMouseClicks(sigStyle == 0, sigStyle == 0);
        paintPanel->setInterceptsMouseClicks(sigStyle != 0, sigStyle != 0);
        sigStyleSegment->update();
    }
    // The clamp affects only what is shown; a stored value outside the range stays in the field as
    // it is.
    if (lineSpacingSegment != nullptr)
        lineSpacingSegment->setSelectedIndex(std::clamp(textSpacingMode, 0, 1));
    if (alignmentSegment != nullptr)
    {
        if (applyButton != nullptr)
            applyButton->setEnabled(applyPending);
        alignmentSegment->setSelectedIndex(std::clamp(alignmentMode, 0, 2));
        // Setting the text only when it differs leaves the editor alone while the user types:
        // textEditorTextChanged has by then copied the same text into the layer.
        if (textEditor != nullptr && textEditor->getText() != text)
            textEditor->setText(text, false);
        if (SxComboBox* combo = getSharedFontCombo(false))
        {
            // Without dontSendNotification this would reach comboBoxChanged, which marks a pending
            // edit and asks for a render on a mere refresh.
            combo->setSelectedId(currentSelectedFont, juce::dontSendNotification);
            // Goes by the id the box reports. An id it has no item for comes back as 0, and
            // fontForId then gives the default font.
            if (textEditor != nullptr)
                textEditor->applyFontToAllText(fontForId(combo->getSelectedId(), 16.0f));
        }
    }
    if (paintColourChip != nullptr)
        paintColourChip->update();
    if (textColourChip != nullptr)
        textColourChip->update();
    const auto pages = getTabPages();
    // The style bar stands for a built page: refreshes from the constructor, or from loadState
    // before the page exists, end here.
    if (sigStyleSegment != nullptr && !pages.empty() && pages.front()->controller != nullptr)
    {
        SxMainTabComponent& page = *pages.front();
        page.controller->clearPendingVisibility();
        page.updateVisibility(400, true);
    }
}

// Clears pointers and deletes nothing. The tool and its reset button are missing here because
// deleteTool clears them when it deletes the tool.
void VelumbraSignatureLayer::forgetControls() noexcept
{
    sigStyleSegment = nullptr;
    paintPanel = nullptr;
    typePanel = nullptr;
    previewPad = nullptr;
    previewButton = nullptr;
    editButton = nullptr;
    drawDialog = nullptr;
    paintColourChip = nullptr;
    textColourChip = nullptr;
    lineSpacingSegment = nullptr;
    alignmentSegment = nullptr;
    textEditor = nullptr;
    applyButton = nullptr;
}

void VelumbraSignatureLayer::destroyControls()
{
    releaseAndClear(unplacedMask);
    releaseAndClear(dragPreview);
    // Done while typePanel is still known, as forgetControls clears it below. Left in the panel,
    // the shared box would be treated as one of its own children.
    if (SxComboBox* combo = getSharedFontCombo(false))
    {
        combo->removeListener(this);
        if (typePanel != nullptr && combo->getParentComponent() == typePanel)
            typePanel->removeChildComponent(combo);
    }
    if (textEditor != nullptr)
    {
        // From here on an editor losing its focus during the teardown can no longer write the text
        // or set applyPending.
        textEditor->removeListener(this);
        textEditor->setLookAndFeel(nullptr);
    }
    // The pointers are cleared before the base takes the controls down, so a refreshControls call
    // on the way finds nulls and not dead components.
    forgetControls();
    applyPending = false;
    deleteTool();
    Layer::destroyControls();
}

//==== Tool ==========================================================================================

juce::Component* VelumbraSignatureLayer::buildToolButtons()
{
    Layer::buildToolButtons();
    // The tool is made once and reused by later calls, until deleteTool clears the pointer.
    if (placementTool == nullptr)
    {
        const juce::Image normal = sxInterfaceImage("icon_Mtab_selection_image");
        placementTool = new SxCenterResizePlacementTool("placementTool", normal, normal,
                                                        sxInterfaceImage("icon_Mtab_selection_image_active"));
        sxSetBounds(*placementTool, "0, 0, left + 50, top + 27");
        placementTool->setTooltip("Use this to move around your painted edge.");
        placementTool->callback = this;
        placementTool->clickEmptyToggles = true;
        placementTool->notifyDuringEdit = true;

        resetImageToolButton = new SxImageButton("resetImageToolButton");
        const juce::Image reset = sxInterfaceImage("icon_Mtab_reset");
        resetImageToolButton->setImages(false, true, true, reset, 1.0f, {}, reset, 1.0f, {},
                                        sxInterfaceImage("icon_Mtab_reset_active"), 1.0f, {});
        placementTool->toolUIComponent->addAndMakeVisible(resetImageToolButton);
        sxSetBounds(*resetImageToolButton, "0, 3, left + 24, top + 24");
        resetImageToolButton->addListener(this);
    }
    // Removing before adding keeps the tool registered once, however often this is called.
    removeTool(placementTool);
    addTool(placementTool);
    // Set on each call, also for a reused tool, so that the box starts out selected.
    signaturePlacement.isSelected = true;
    refreshControls();
    return placementTool->toolUIComponent;
}

void VelumbraSignatureLayer::deleteTool()
{
    // Both destroyControls and the destructor come here, so a second call has to do nothing.
    if (placementTool == nullptr)
        return;
    removeTool(placementTool);
    // The host may still hold this tool as the active one. It has to forget the pointer before the
    // delete below, and a tool of another layer is left active.
    if (auto* host = LayerAppHost::getInstance(); host != nullptr && host->getActiveTool() == placementTool)
        host->forgetActiveTool();
    delete placementTool;
    placementTool = nullptr;
    // The button sits in the tool's own component, so the pointer must not be used once the tool
    // is deleted.
    resetImageToolButton = nullptr;
}

//==== Changes =========================================================================================

void VelumbraSignatureLayer::commitChange()
{
    // Cleared before the refresh, because refreshControls enables the Apply button by this flag.
    // The refresh in turn comes before the callback and the render, so the controls already match
    // the committed state.
    applyPending = false;
    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}

void VelumbraSignatureLayer::controlChanged(juce::Component* control)
{
    // A null control ends the change without a commit. textEdited and drawingApplied pass their
    // dialog on, so with a null dialog the new value is stored but not rendered from here.
    if (control == nullptr)
        return;
    Layer::controlChanged(control);
    // Told apart by component name, so the names given in buildControls and buildToolButtons must
    // match these strings. A name without a branch, such as a slider's, falls through to
    // commitChange because its field is already written.
    const juce::String name = control->getName();
    if (name == "resetImageToolButton")
    {
        const SxStrokePoint working = getWorkingSize();
        resetPlacement(working.x, working.y);
    }
    else if (name == "editSigButton" || name == "sigEditColorButton")
    {
        if (drawDialog != nullptr)
        {
            drawDialog->showDialog(signatureStrokes, padMask, "Signature Editor");
            // The same size as the preview pad's, so a stroke is drawn with one brush size in
            // both.
            drawDialog->setBrushSize(20.0f);
        }
        // Opening the editor changes nothing yet, so there is no commit; that follows from
        // drawingApplied.
        return;
    }
    else if (name == "jorvTextItemApplyButton" && textEditor != nullptr)
    {
        text = textEditor->getText();
    }
    commitChange();
}

void VelumbraSignatureLayer::segmentChanged(int index, SegmentController* bar)
{
    if (bar == nullptr)
        return;
    // The style bar matches neither branch and needs none. All bars end in controlChanged, which
    // commits the change.
    if (bar == alignmentSegment)
        alignmentMode = index;
    else if (bar->getName() == "lineSpacingSegmentController")
        textSpacingMode = index;
    controlChanged(bar);
}

void VelumbraSignatureLayer::comboBoxChanged(juce::ComboBox* box)
{
    // With no shared box the comparison is against null, which the first test has already ruled
    // out for box, so the call returns.
    if (box == nullptr || box != getSharedFontCombo(false))
        return;
    // Stored before the editor is touched: giving up the focus below can lead through
    // textEditorFocusLost to refreshControls, which sets the box from this field and would
    // otherwise restore the old font.
    currentSelectedFont = box->getSelectedId();
    if (textEditor != nullptr)
    {
        // setFont serves the text typed from now on, applyFontToAllText the text already there;
        // both are needed for one uniform font.
        textEditor->setFont(fontForId(currentSelectedFont, 16.0f));
        textEditor->applyFontToAllText(fontForId(currentSelectedFont, 16.0f));
        if (textEditor->hasKeyboardFocus(true))
            textEditor->giveAwayKeyboardFocus();
    }
    // Shown at once; no undo step.
    applyPending = true;
    // The undo step comes with Apply, whose branch in controlChanged ends in commitChange.
    requestRender(nullptr);
}

void VelumbraSignatureLayer::textEditorTextChanged(juce::TextEditor& editor)
{
    text = editor.getText();
    applyPending = true;
    // Enables the Apply button through applyPending. No render is requested here, so typing does
    // not repaint the picture at each key.
    refreshControls();
}

void VelumbraSignatureLayer::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    textEditorTextChanged(editor);
}

// Takes the text over once more and enables Apply, even if nothing was typed since the last
// change.
void VelumbraSignatureLayer::textEditorFocusLost(juce::TextEditor& editor)
{
    textEditorTextChanged(editor);
}

void VelumbraSignatureLayer::textEdited(juce::String newText, SxTextEditSimpleDialog* dialog)
{
    // Stored first, so the layer has the text even when its page is closed and there is no editor
    // to show it.
    text = newText;
    if (textEditor != nullptr)
        textEditor->setText(text, true);
    controlChanged(dialog);
}

void VelumbraSignatureLayer::drawingApplied(SxDrawCanvasDialogComponent* dialog,
                                            std::vector<SxStrokePointList> strokes)
{
    // Without the pad the drawing is dropped whole: neither the strokes nor the render change.
    if (previewPad == nullptr)
        return;
    // Copied before the move below. In the other order the layer would keep the emptied list and
    // lose the drawing.
    signatureStrokes = strokes;
    previewPad->setStrokes(std::move(strokes));
    previewPad->updateImage();
    controlChanged(dialog);
}

//==== Placement drags ===================================================================================

void VelumbraSignatureLayer::placementChanged(SxTool* tool, SxPlacement*, SxPlacement, bool committed)
{
    // The null test matters when placementTool is null too, as two nulls would otherwise count as
    // this layer's drag.
    const bool dragged = tool != nullptr && tool == placementTool;
    // The unplaced mask is passed only for this layer's own tool. At 0.25 a box of 700 x 250 comes
    // to 175 x 62.5 in the preview, which keeps a drag cheap compared with painting the dabs
    // again.
    PlacementDragPreview{0.25f, 155}.placementChanged(*this, dragPreview, dragged ? unplacedMask : nullptr,
                                                      signaturePlacement, committed);
}
