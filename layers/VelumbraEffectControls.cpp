// Alla Prima's control panel and tool bar: the "Adjust" page, the brush and
// ellipse tools with their option rows, the dispatch of every control, the
// keys, and the tool remembered from one layer to the next.
#include <algorithm>
#include <initializer_list>

#include "foundation/SxProcessGlobals.h"
#include "image/SxResourcePack.h"
#include "layers/EffectControlParts.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/VelumbraEffect.h"
#include "tools/SxBrushLineTool.h"
#include "layers/DetailEllipseParts.h"
#include "tools/SxEllipseTool.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxBrushSizeSlider.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
// Read as left, top, right and bottom in the manner of JUCE's relative rectangles, this starts at
// the parent's corner and spans its full width and height, so the bounds follow the parent's size
// instead of fixing one.
const juce::String openPanelBounds = "0, 0, left + parent.width, top + parent.height";

} // namespace

//==== The Adjust page ===================================================================

void VelumbraEffect::buildControls()
{
    Layer::buildControls();
    const auto pages = getTabPages();
    // With no page nothing is built and the control members stay as they are. They can be null
    // here, which is why refreshControls and updateEllipseButtons test the pointers they use
    // directly.
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();

    prepareAdjustPage(page);

    // The slider is handed the address of the setting it edits, so this layer has to outlive the
    // controls of the page. The component name matters too, because controlChanged tells several
    // of its controls apart by name.
    auto* layerOpacity = makeEffectSlider("layerOpacitySlider", popupParent, "Layer Opacity", &opacity,
                                          "Adjust to blend layers", this);
    page.addFullWidthRow(layerOpacity, false);

    page.addPairRow(makeEffectSlider("brushSizeSlider", popupParent, "Stroke Size", &brushSize,
                                     "Move left for small detailed strokes and right for large thick strokes", this),
                    makeEffectSlider("brushThicknessSlider", popupParent, "Stroke Volume", &brushThickness,
                                     "Adjusts the overall thickness of the strokes", this),
                    false);

    auto* seedSlider = makeEffectSlider("seedSlider", popupParent, "Stroke Variation", &seed,
                                        "Move left to give the strokes an overall different look", this);
    // The seed runs over 0 to 100, and an interval of 0 leaves it continuous. The update comes
    // after the range so that the thumb is placed on the new scale: a seed of 25 stands a quarter
    // of the way along.
    seedSlider->slider->setRange(0.0, 100.0, 0.0);
    seedSlider->update();
    page.addPairRow(makeEffectSlider("strokeConformSlider", popupParent, "Conform Strokes", &spill,
                                     "Conforms the brush strokes on the edges of the image. Higher values will keep "
                                     "the strokes looking more realistic and lower values will be more abstract",
                                     this),
                    seedSlider, false);

    brushStyleList = new SxLabelImageList("brushStyleImageList", "Brush Style", "Thumbnail_BrushStrokes",
                                          "Brush Style", false, false, openPanelBounds, true, true);
    // The callback goes on the inner list, not on the labelled wrapper. imageListItemSelected
    // therefore compares the reporting list with brushStyleList->imageList.
    brushStyleList->imageList->callback = this;
    brushStyleList->imageList->setColumns(1);
    if (auto* opener = brushStyleList->imageList->openerButton)
        opener->setTooltip("Click to view brush library");
    page.addRow(brushStyleList, false);
    page.setSpaceAbove(brushStyleList, -10);

    // The row starts out with the layer's own value. When the setting is linked, the
    // refreshControls call at the end of this method shows the link and passes the shared value
    // instead, so the rows built here need not look at the link flags.
    const EffectLinkRow canvasRow = makeCanvasStrengthRow(popupParent, &canvasDepth, *this);
    canvasStrengthHolder = canvasRow.holder;
    canvasStrengthSlider = canvasRow.slider;
    canvasStrengthLinkButton = canvasRow.linkButton;
    page.addRow(canvasStrengthHolder, false);

    const EffectLinkRow colourRow = makeColorEnhanceRow(popupParent, &saturation, *this);
    colorEnhanceHolder = colourRow.holder;
    colorEnhanceSlider = colourRow.slider;
    colorEnhanceLinkButton = colourRow.linkButton;
    page.addRow(colorEnhanceHolder, false);

    page.addFullWidthRow(makeEffectSlider("strokeColorVariationSlider", popupParent, "Stroke Color Shift",
                                          &strokeColorShift,
                                          "Controls how much the strokes will vary their overall hue", this),
                         false);

    bristleStyleSegment = new SxLabelSegmentController("bristleStyleSegment", "Bristle Style", &bristleStyle, false,
                                                       false);
    bristleStyleSegment->callback = this;
    // A controller that is absent or still has width 0 cannot give the column width, so the page's
    // own width is used: a controller of 0 on a page of 300 gives 300.
    const int columnWidth = page.controller != nullptr && page.controller->getWidth() > 0
                                ? page.controller->getWidth()
                                : page.getWidth();
    bristleStyleSegment->setSize(columnWidth, 53);
    bristleStyleSegment->setTooltip("Controls how the brush bristles look");
    // The order of these calls fixes the meaning of bristleStyle: Textured is 0, Thick 1 and
    // Smooth 2. Those numbers are saved and tested elsewhere, for example by
    // paintStrokesReadsPainting, so a new segment belongs at the end, and the tooltips must keep
    // the same order.
    bristleStyleSegment->addSegments("Textured", 1);
    bristleStyleSegment->addSegments("Thick", 1);
    bristleStyleSegment->addSegments("Smooth", 1);
    bristleStyleSegment->addSegmentTooltip("Bristles follow the painting flow and are well defined");
    bristleStyleSegment->addSegmentTooltip("Thick smooth buildup");
    bristleStyleSegment->addSegmentTooltip("Smoother bristles that are semi-consistent");
    bristleStyleSegment->buildSegments();
    page.addRow(bristleStyleSegment, false);
    page.setSpaceAbove(bristleStyleSegment, 2);
    page.setSpaceBelow(bristleStyleSegment, 6);

    page.addPairRow(makeEffectSlider("bristleStrengthSlider", popupParent, "Bristle Strength", &bristleStrength,
                                     "Increase the amount of bristle texture seen on the edges of the brush strokes",
                                     this),
                    makeEffectSlider("bristleDepthSlider", popupParent, "Bristle Depth", &bristleDepth,
                                     "Increase to see more stroke thickness through-out the painting", this),
                    false);

    const EffectLinkRow finishRow = makeArtisticFinishRow(popupParent, &overlayStrength, *this);
    artisticFinishHolder = finishRow.holder;
    artisticFinishStrengthSlider = finishRow.slider;
    artisticFinishLinkButton = finishRow.linkButton;

    // The list sits inside the finish holder, so only the holder is added to the page. It opens on
    // the finish in effect, which is the shared one while the finishes are linked. This is a plain
    // list without a wrapper, so it is compared directly when it reports a choice.
    finishList = makeArtisticFinishList(*artisticFinishHolder, this, getEffectiveOverlayName());
    page.addRow(artisticFinishHolder, false);
    page.setSpaceAbove(artisticFinishHolder, 10);

    // The rows are laid out once all of them are added, and the refresh follows last because it
    // works through the members assigned above.
    page.layoutRows();
    refreshControls();
}

//==== The tool bar ========================================================================

juce::Component* VelumbraEffect::buildToolButtons()
{
    Layer::buildToolButtons();
    // Tools of an earlier build that was never torn down go first.
    deleteBuiltTools();

    const BrushOnOffTools tools =
        addBrushOnOffTools("Add back in the effect that was removed (B)",
                           "Remove the effect on specific parts of the image (E)", 0.2f, builtTools);
    // Their dabs are not kept as a mask overlay.
    tools.on->maskOverlay = false;
    tools.off->maskOverlay = false;
    // Row 1 is the brush-on tool and row 2 the brush-off tool. The number selects the opacity each
    // slider edits and the member that remembers it.
    buildBrushOptionRow(*tools.on, 1);
    buildBrushOptionRow(*tools.off, 2);

    // A subclass that answers false leaves ellipseTool null. The D key then yields no tool and the
    // ellipse branch of controlChanged is never entered.
    if (usesDetailEllipses())
    {
        ellipseTool = new SxEllipseTool("ellipseTool", sxInterfaceImage("Ellipse_New_Toolbar"),
                                        sxInterfaceImage("Ellipse_New_Toolbar"),
                                        sxInterfaceImage("Ellipse_New_Toolbar_Active"));
        ellipseTool->setBounds(115, 0, 50, 27);
        ellipseTool->setTooltip("Show or hide the detail tool ellipse. Move and resize the ellipse to an area where "
                                "fine detail or focus is needed (D)");
        ellipseTool->client = this;
        // Being listed here is what gets the tool removed and deleted later; deleteBuiltTools
        // frees only what this vector holds.
        builtTools.push_back(ellipseTool);
        addTool(ellipseTool);
        // The row needs ellipseTool to be assigned already, because its closing
        // updateEllipseButtons reads maxEllipses from it.
        buildEllipseOptionRow(*ellipseTool);
    }

    // The remembered brush tool is tried first, and the ellipse tool becomes current only if
    // activateMaskTools returns false. The flag is static, so a tool used on one layer can come
    // back on the next one shown.
    if (!activateMaskTools() && ellipseToolWasActive && ellipseTool != nullptr)
        makeMaskToolCurrent(ellipseTool);
    return nullptr;
}

void VelumbraEffect::buildBrushOptionRow(SxTool& tool, int row)
{
    SxComponent& options = *tool.toolUIComponent;
    const juce::String n(row);
    const bool on = row == 1;

    auto* sizeLabel = makeMaskRowLabel(options, "brushSize", "Brush Size:", "brushSize" + n);
    sizeLabel->setSize(190, 23);
    sxSetBounds(*sizeLabel, "0, 4, left + 190, top + 23");

    auto* size = new SxBrushSizeSlider("manualBrushSizeSlider");
    size->slider->setRange(smallestMaskBrush, largestMaskBrush, 1.0);
    // Both rows bind to the one static size, while each has an opacity of its own. A size set for
    // brush-on is thus also the size for brush-off, on every layer of the family.
    size->bindFloatValue(&sharedBrushSize);
    size->update();
    size->addListener(this);
    size->slider->setTooltip("Changes the diameter of the brush");
    options.addAndMakeVisible(size);
    size->setBounds(65, 6, 150, 21);
    (on ? brushOnSizeSlider : brushOffSizeSlider) = size;

    auto* opacitySlider = addMaskOpacityAndFillControls(options, row, "brushOpacity", "manualBrushOpacitySlider", nullptr,
                                                        on ? &paintOnOpacity : &paintOffOpacity, this, this);
    (on ? brushOnOpacitySlider : brushOffOpacitySlider) = opacitySlider;

    // Listed controls are reloaded with the rest of the panel. They belong to the tool's option
    // row, so they must be off this list before the tool is deleted; deleteBuiltTools takes them
    // out while the members still point at them.
    updatables.push_back(size);
    updatables.push_back(opacitySlider);
}

void VelumbraEffect::buildEllipseOptionRow(SxTool& tool)
{
    SxComponent& options = *tool.toolUIComponent;

    const EllipseRowButtons buttons =
        addEllipseRowButtons(options, 2, "Use this to delete the detail tool ellipse(s)", this);
    addEllipseButton = buttons.add;
    removeEllipseButton = buttons.remove;

    detailSizeSlider = new SxLabelSlider("detailBrushSizeSlider", popupParent, "Detail Size:", true);
    detailSizeSlider->bindFloatValue(&detailBrushSize);
    detailSizeSlider->addListener(this);
    detailSizeSlider->slider->setTooltip("Change the brush size on the area inside the ellipse");
    options.addAndMakeVisible(detailSizeSlider);
    // Dropping the positioner first keeps a relative layout from moving the slider away from the
    // fixed bounds set next.
    detailSizeSlider->setPositioner(nullptr);
    detailSizeSlider->setBounds(212, -1, 190, 50);
    detailSizeSlider->update();
    updatables.push_back(detailSizeSlider);

    addEllipseApplyButton(options, "applyEllipseButton", this);

    updateEllipseButtons();
}

BrushMaskLayer::MaskRowSliders VelumbraEffect::getMaskRowSliders() const
{
    return {brushOnSizeSlider, brushOffSizeSlider, brushOnOpacitySlider, brushOffOpacitySlider};
}

void VelumbraEffect::updateEllipseButtons()
{
    // Adding stays possible below the tool's limit, while removing and the detail size need at
    // least one ellipse. If the limit were 4, counts 1 to 3 would enable everything, 4 would
    // disable adding, and 0 would leave only adding. Each pointer is tested because the page can
    // be refreshed while no tools are built.
    const int count = (int) detailEllipses.size();
    if (addEllipseButton != nullptr && ellipseTool != nullptr)
        addEllipseButton->setEnabled(count < ellipseTool->maxEllipses);
    if (removeEllipseButton != nullptr)
        removeEllipseButton->setEnabled(count > 0);
    if (detailSizeSlider != nullptr)
        detailSizeSlider->setSliderEnabled(count > 0);
}

//==== Refreshing and tearing down ==========================================================

void VelumbraEffect::refreshControls()
{
    if (finishList != nullptr)
        finishList->selectItemByName(getEffectiveOverlayName());
    // The list shows the style brought into 0..10, so a stored 14 selects entry 10; brushStyle
    // itself is not changed by this line.
    if (brushStyleList != nullptr)
        brushStyleList->setSelectedIndex(getValidBrushStyle());
    showEffectLink(canvasStrengthLinkButton, canvasStrengthSlider, canvasStrengthLinked, &canvasStrengthGlobal,
                   &canvasDepth);
    showEffectLink(colorEnhanceLinkButton, colorEnhanceSlider, colorEnhanceLinked, &colorEnhanceStrengthGlobal,
                   &saturation);
    showEffectLink(artisticFinishLinkButton, artisticFinishStrengthSlider, artisticFinishLinked,
                   &artisticFinishStrengthGlobal, &overlayStrength);
    // The button states and slider bindings are settled before the base reloads the controls, so
    // that the reload reads from the shared or own value chosen above.
    updateEllipseButtons();
    Layer::refreshControls();
}

void VelumbraEffect::destroyControls()
{
    // A layer that built no tools leaves all three flags as they are: the main
    // component tears down every layer's panel, also of layers that show
    // none, and the remembered tool must survive that.
    if (!builtTools.empty())
    {
        // The active tool has to be read first: the lines below clear the active tool and delete
        // the tools, after which isActive could no longer be asked.
        rememberActiveMaskTool();
        ellipseToolWasActive = ellipseTool != nullptr && ellipseTool->isActive();
    }
    if (ellipseTool != nullptr && callback != nullptr)
        callback->setActiveTool(nullptr);
    // The pointers to the page's controls are dropped before the base tears down, so nothing can
    // reach a deleted control through them. The tools themselves are kept for deleteBuiltTools at
    // the end.
    forgetControls();
    // Ends a stroke in progress; this layer built no tools of the base's.
    BrushMaskLayer::destroyControls();
    deleteBuiltTools();
}

void VelumbraEffect::forgetControls() noexcept
{
    // Nothing is deleted here. ellipseTool and builtTools are left out on purpose of this list,
    // since deleteBuiltTools still needs them to remove and free the tools.
    canvasStrengthHolder = colorEnhanceHolder = artisticFinishHolder = nullptr;
    canvasStrengthSlider = colorEnhanceSlider = artisticFinishStrengthSlider = nullptr;
    canvasStrengthLinkButton = colorEnhanceLinkButton = artisticFinishLinkButton = nullptr;
    brushStyleList = nullptr;
    finishList = nullptr;
    bristleStyleSegment = nullptr;
    brushOnSizeSlider = brushOffSizeSlider = nullptr;
    brushOnOpacitySlider = brushOffOpacitySlider = nullptr;
    addEllipseButton = removeEllipseButton = nullptr;
    detailSizeSlider = nullptr;
}

void VelumbraEffect::deleteBuiltTools()
{
    // An empty list makes the call do nothing, so buildToolButtons can call it before every build.
    if (builtTools.empty())
        return;
    // The option rows go with their tools: no control of theirs may stay listed.
    for (auto* slider : std::initializer_list<SxUpdateComponent*>{brushOnSizeSlider, brushOffSizeSlider,
                                                                   brushOnOpacitySlider, brushOffOpacitySlider,
                                                                   detailSizeSlider})
        updatables.erase(std::remove(updatables.begin(), updatables.end(), slider), updatables.end());
    brushOnSizeSlider = brushOffSizeSlider = nullptr;
    brushOnOpacitySlider = brushOffOpacitySlider = nullptr;
    addEllipseButton = removeEllipseButton = nullptr;
    detailSizeSlider = nullptr;

    auto* host = LayerAppHost::getInstance();
    for (auto* tool : builtTools)
    {
        // Each tool is taken out of the layer, the brush members and the host before it is
        // deleted. Deleting it earlier would leave one of these holding a dangling pointer.
        removeTool(tool);
        if (tool == brushOnTool)
            brushOnTool = nullptr;
        if (tool == brushOffTool)
            brushOffTool = nullptr;
        if (host != nullptr && host->getActiveTool() == tool)
            host->forgetActiveTool();
        delete tool;
    }
    // Clearing the list keeps a second call from deleting the same tools again.
    builtTools.clear();
    ellipseTool = nullptr;
}

//==== The dispatch ==========================================================================

void VelumbraEffect::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // The reset hook; the brush settings of the tool row (no render, no undo
    // step); the mask buttons and the layer opacity, which recompose the
    // layer at once.
    if (brushedLayerControlChanged(control))
        return;
    // From here on controls are told apart by name, so renaming one where it is built also means
    // changing the strings compared here and in linkedSettingChanged.
    const juce::String name = control->getName();

    // A linked strength or a link button: every layer renders anew.
    const bool linkedSetting =
        linkedSettingChanged(name, manager, canvasDepth, saturation, overlayStrength, overlayTextureFileName);

    // Detail ellipses through the ellipse tool. The tool's report
    // (ellipsesChanged) records the one undo step of the change.
    if (!linkedSetting && ellipseTool != nullptr && (name == "addEllipseTool" || name == "removeEllipseTool"))
    {
        const bool adding = name == "addEllipseTool";
        if (adding)
        {
            // At the limit the request ends here, with no change to the selection, no repaint and
            // no undo step.
            if ((int) detailEllipses.size() >= ellipseTool->maxEllipses)
                return;
            // makeDefaultEllipse returns a selected ellipse, so the others are deselected first
            // and the new one ends up as the only selection.
            deselectAllEllipses();
            SxDetailEllipse ellipse = makeDefaultEllipse();
            ellipseTool->addEllipse(ellipse);
        }
        else
        {
            ellipseTool->removeSelectedEllipses(true);
        }
        refreshControls();
        ellipseTool->outlinesHidden = false;
        if (!ellipseTool->isActive())
            makeMaskToolCurrent(ellipseTool);
        if (callback != nullptr)
            callback->repaintDocument();
        // Only a removal asks for a render here; after an addition this branch just repaints the
        // document.
        if (!adding)
            requestRender(nullptr);
        // Returning now skips notifyLayerCallback below, which would add a second undo step to the
        // one the tool's report recorded.
        return;
    }

    // Every other control: reload, an undo step, a whole-document render.
    refreshControls();
    // Changes to linked settings also arrive here. By then linkedSettingChanged has marked the
    // manager's layers dirty and refreshControls has switched the slider to the value now in
    // effect.
    notifyLayerCallback();
    requestRender(nullptr);
}

void VelumbraEffect::imageListItemSelected(GenericImageList* list, int index)
{
    if (list == nullptr)
        return;
    if (list == finishList)
    {
        // The layer's own name is passed by reference and rewritten only while the finishes are
        // unlinked. A false result ends the call without an undo step or a render.
        if (!artisticFinishChosen(index, overlayTextureFileName, manager))
            return;
    }
    else if (brushStyleList != nullptr && list == brushStyleList->imageList)
    {
        if (index == brushStyle)
            return;
        // The list index is stored directly as the style number, so the order of the thumbnails
        // and the numbering of brushStyle have to agree.
        brushStyle = index;
    }
    else
    {
        return;
    }
    notifyLayerCallback();
    requestRender(nullptr);
}

//==== The linked settings =====================================================================

bool VelumbraEffect::linkedSettingChanged(const juce::String& name, LayerManager* manager, float ownCanvasDepth,
                                          float ownSaturation, float ownOverlayStrength,
                                          const juce::String& ownOverlayName)
{
    // A strength counts only while its link is on. Its slider then edits the shared value
    // directly, so no value is copied below; an unlinked strength returns false and concerns this
    // layer alone.
    const bool linkedStrength = (name == "canvasStrengthSlider" && canvasStrengthLinked)
                                || (name == "colorEnhanceSlider" && colorEnhanceLinked)
                                || (name == "artisticFinishStrengthSlider" && artisticFinishLinked);
    // Linking takes the layer's value as the shared one; unlinking leaves the
    // shared value and every layer goes back to its own.
    if (name == "canvasStrengthLinkButton")
    {
        // With an own depth of 0.4 and a shared one of 0.25, linking makes the shared depth 0.4.
        // Moving the linked slider to 0.6 changes only the shared value, so unlinking brings this
        // layer back to 0.4.
        canvasStrengthLinked = !canvasStrengthLinked;
        if (canvasStrengthLinked)
            canvasStrengthGlobal = ownCanvasDepth;
    }
    else if (name == "colorEnhanceLinkButton")
    {
        colorEnhanceLinked = !colorEnhanceLinked;
        if (colorEnhanceLinked)
            colorEnhanceStrengthGlobal = ownSaturation;
    }
    else if (name == "artisticFinishLinkButton")
    {
        artisticFinishLinked = !artisticFinishLinked;
        if (artisticFinishLinked)
        {
            // The finish is the one link that carries two values, strength and texture name. Both
            // are taken from the same layer so that the shared pair belongs together.
            artisticFinishStrengthGlobal = ownOverlayStrength;
            setSharedArtisticFinishName(ownOverlayName);
        }
    }
    else if (!linkedStrength)
    {
        return false;
    }
    // Unlinking marks the layers as well, because each may go from the shared value to a different
    // one of its own.
    if (manager != nullptr)
        manager->markAllDirty();
    return true;
}

bool VelumbraEffect::artisticFinishChosen(int index, juce::String& ownOverlayName, LayerManager* manager)
{
    // The index is looked up in the pack's entry names, so the finish list must show them in this
    // same order.
    const juce::StringArray names = getResourcePackEntryNames("Artistic_Overlay", false);
    // With 12 names, 0 to 11 pass and both -1 and 12 are refused; an empty pack refuses every
    // index.
    if (index < 0 || index >= names.size())
        return false;
    const juce::String chosen = names[index];
    // The comparison is with the finish in effect, not always the layer's own. If the shared
    // finish is Artistic_02 and the own one Artistic_01, choosing Artistic_01 while linked still
    // counts as a change.
    if (chosen == (artisticFinishLinked ? getSharedArtisticFinishName() : ownOverlayName))
        return false;
    if (artisticFinishLinked)
    {
        setSharedArtisticFinishName(chosen);
        if (manager != nullptr)
            manager->markAllDirty();
    }
    else
    {
        // No layer is marked dirty for an own finish; the caller acts on the true result, as
        // imageListItemSelected does with its render request.
        ownOverlayName = chosen;
    }
    return true;
}

//==== Keys ===================================================================================

SxTool* VelumbraEffect::getToolOfKey(juce::juce_wchar code) const
{
    // D gives null while no ellipse tool is built and does not fall back to the base, which
    // answers for all other codes.
    return code == 'D' ? ellipseTool : BrushMaskLayer::getToolOfKey(code);
}
