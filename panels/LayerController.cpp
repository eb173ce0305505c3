/*
 * Keeps a scrolling list of rows in step with the layer stack, and turns header buttons, pop-overs
 * and the sub-layer chooser into changes to that stack. update() builds the fixed parts once, then
 * remakes the rows from the stack; rows[0] is the bottom row, so layout code walks the vector
 * backwards. Top-level layers are added or removed through the stack editor first, and the rows
 * follow, by one inserted row or a full rebuild. A rebuild deletes the rows, so no LayerItem
 * pointer may be kept across update(). Deleting closed pop-overs, fading in rows and reporting a
 * drop wait for the async update or a timer.
 */
#include "panels/LayerController.h"

#include <algorithm>
#include <cstdlib>

#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/LayerStackEditor.h"
#include "layers/SubLayer.h"
#include "panels/LayerControllerDelegate.h"
#include "panels/LayerItem.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxScroller.h"
#include "widgets/SxToolkitHost.h"

namespace
{
const juce::String subLayerEntryPrefix = "gSubLayerEffectRegistry";
const juce::String addLayerPopoverName = "addLayerButtonComboBox";
const juce::String duplicatePopoverName = "duplicateLayerPopoverBox";

// Moves and fades in one 150 ms animation. A caller that wants just the move passes the row's
// current alpha, as layoutRows() does, so a row that is still transparent stays so while it
// slides.
void slideRow(EaseComponentAnimator& animator, juce::Component* row, juce::Rectangle<int> bounds, float alpha)
{
    animator.animateComponent(row, bounds, alpha, 150, false, 0.5, 0.5, 0);
}

// The normal and hover states share one picture and the pressed state takes the "_down" one. With
// stretch the picture fills the button and may lose its proportions. The button is returned
// without an owner: the caller has to make it a child or hold it.
SxImageButton* makeHeaderButton(const juce::String& name, const juce::String& picture, bool stretch,
                                const juce::String& tooltip)
{
    auto* button = new SxImageButton(name);
    const juce::Image up = sxInterfaceImage(picture);
    const juce::Image down = sxInterfaceImage(picture + "_down");
    button->setImages(false, true, !stretch, up, 1.0f, {}, up, 1.0f, {}, down, 1.0f, {});
    button->setTooltip(tooltip);
    return button;
}
} // namespace

LayerController::LayerController()
{
    setColor(SxRgbaPixel::fromArgb(255, 65, 65, 65));
    setOpaque(true);
    setWantsKeyboardFocus(true);
}

LayerController::~LayerController()
{
    // Pending callbacks are stopped before anything they touch is released: the async update
    // clears closedPopovers, and the timers and the animator work on the rows.
    cancelPendingUpdate();
    for (int id : {armTimer, fadeInTimer, draggingTimer, dropRenderTimer})
        stopTimer(id);
    // False leaves the rows where they are instead of jumping them to their final bounds.
    animator.cancelAllAnimations(false);
    closeSubLayerChooser();
    popover.reset();
    closedPopovers.clear();
    groupDragComponent.reset();
    if (addSubLayerButton != nullptr)
        addSubLayerButton->removeListener(this);
}

void LayerController::setDelegate(LayerControllerDelegate* newDelegate)
{
    // The limit is read here once, so a delegate whose limit changes has to be set again. Clearing
    // the delegate keeps the last limit read.
    delegate = newDelegate;
    if (delegate != nullptr)
        maxLayerCount = delegate->getMaxLayerCount();
}

bool LayerController::hasWorkingImage() const
{
    return delegate != nullptr && delegate->hasWorkingImage();
}

// Tells whether extraRows more rows would pass the limit, not whether the limit is reached. With a
// limit of 10 and 9 rows, one more gives 10 and is allowed, two more give 11 and are not. A
// negative limit means no limit.
bool LayerController::atLayerLimit(int extraRows) const
{
    return maxLayerCount >= 0 && (int)rows.size() + extraRows > maxLayerCount;
}

LayerStackEditor* LayerController::getStackEditor() const
{
    return delegate != nullptr ? delegate->getStackEditor() : nullptr;
}

std::vector<Layer*> LayerController::rowLayers() const
{
    std::vector<Layer*> layers;
    for (auto* row : rows)
        layers.push_back(row->getLayer());
    return layers;
}

void LayerController::notifyListeners(Layer* layer)
{
    // Iterates over a copy, so a listener may add or remove listeners from inside its callback.
    // One that is removed during the round is still called in that round, and so has to live until
    // it ends.
    for (auto* listener : std::vector<LayerControllerListener*>(listeners))
        listener->layerRowsChanged(layer);
}

//==== Building =====================================================================================================

void LayerController::update()
{
    // The scroller is the last part buildPanel() creates, so a non-null scroller means the whole
    // panel exists.
    if (scroller == nullptr)
        buildPanel();
    rebuildRows();
}

void LayerController::buildPanel()
{
    if (scroller != nullptr)
        return;
    // Children are added from back to front, so the order here decides what covers what. The
    // component ID is the name that the position strings below use in "titleBar.bottom".
    auto* titleBar = new SxColorComponent();
    titleBar->setComponentID("titleBar");
    titleBar->setColor(SxRgbaPixel::fromArgb(255, 65, 65, 65));
    addAndMakeVisible(titleBar);
    sxSetBounds(*titleBar, "0,0,parent.width,30");

    auto* title = new SxLabel({}, {});
    addAndMakeVisible(title);
    title->setFont(juce::Font(15.0f, juce::Font::plain));
    title->setJustificationType(juce::Justification::centredLeft);
    title->setColour(juce::Label::textColourId, juce::Colour(255, 255, 255));
    title->setText("LAYERS", juce::dontSendNotification);
    sxSetBounds(*title, "4, 1, 95, top + 30");

    // With no parent to lay it out, the button gets its size here; openSubLayerChooser() uses its
    // bounds as the spot the call-out points at.
    addSubLayerButton.reset(makeHeaderButton("addSubLayerButton", "layers_add_sub", true, {}));
    addSubLayerButton->setSize(35, 44);
    addSubLayerButton->addListener(this);

    addLayerButton = makeHeaderButton("addLayerButton", "layers_add", true,
                                      "Add a layer using one of the included layer styles");
    addAndMakeVisible(addLayerButton);
    // The three buttons are 35 wide and stand side by side, ending 10 short of the right edge: in
    // a panel 300 wide they start at 185, 220 and 255. They reach from -6 to 38, and the
    // background and scroller, added later, cover the part below the 30 high title bar.
    sxSetBounds(*addLayerButton, "parent.width - 115, -6, left + 35, top + 44");
    addLayerButton->addListener(this);

    removeButton = makeHeaderButton("removeLayerButton", "layers_remove", false, "Delete the selected layer");
    addAndMakeVisible(removeButton);
    sxSetBounds(*removeButton, "parent.width - 80, -6, left + 35, top + 44");
    removeButton->addListener(this);

    duplicateButton = makeHeaderButton("duplicateLayerButton", "layers_duplicate", false,
                                       "Duplicate the chosen layer or reset layers to default");
    addAndMakeVisible(duplicateButton);
    sxSetBounds(*duplicateButton, "parent.width - 45, -6, left + 35, top + 44");
    duplicateButton->addListener(this);

    auto* background = new SxColorComponent();
    background->setName("layerColorComponent");
    background->setColor(SxRgbaPixel::fromArgb(255, 77, 77, 77));
    addAndMakeVisible(background);
    sxSetBounds(*background, "1, titleBar.bottom, parent.width-1, parent.height-1");

    rowContainer = new SxComponent("layerContainer");
    rowContainer->setComponentID("layerContainer");
    rowContainer->setSize(getWidth(), 1000);

    scroller = new SxScroller("ImageListScroller");
    scroller->horizontalDrag = false;
    scroller->setComponentID("scrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);
    addAndMakeVisible(scroller);
    sxSetBounds(*scroller, "1, titleBar.bottom, parent.width-1, parent.height-1");
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->setViewedComponent(rowContainer, true);
    // Every press, drag and release inside the list reaches the panel.
    scroller->addMouseListener(this, true);
}

LayerItem* LayerController::makeRow(Layer* layer)
{
    // The layer gets the first chance to supply its row. A null or a row of another type fails the
    // cast, and deleting a null pointer is harmless. The row returned has no parent yet, so the
    // caller must add it to rowContainer.
    LayerPanelRow* made = layer->createLayerListItem();
    auto* row = dynamic_cast<LayerItem*>(made);
    if (row == nullptr)
    {
        // Without an application to make it, the panel makes the row itself.
        delete made;
        row = new LayerItem(layer);
        if (layer->alwaysRenders())
            row->hideVisibilityButton();
    }
    row->owner = this;
    return row;
}

LayerItem* LayerController::addNewRow(Layer* layer)
{
    LayerItem* row = makeRow(layer);
    // The position given below is provisional; showAddedLayer() may move the row before the slide
    // starts, and layoutRows() then takes it to its slot.
    row->setName("Layer" + juce::String((int)rows.size() - 1));
    rowContainer->addAndMakeVisible(row);
    sxSetBounds(*row, "0, 1, left + parent.width, top + " + juce::String(LayerItem::baseHeight));
    row->buildRow();
    row->setAlpha(0.0f);
    return row;
}

int LayerController::lowestSelectedRowIndex() const
{
    // A row counts when its own layer is selected; a selected sub-layer does not make its parent
    // row count.
    for (int i = 0; i < (int)rows.size(); ++i)
        if (rows[(size_t)i]->getLayer()->isSelected())
            return i;
    return -1;
}

// The extra 1 is the gap under a row, the same step that rebuildRows() and layoutRows() use, so
// the sum is the y where the next row would start. Three rows 40 high give 123.
int LayerController::totalRowsHeight() const
{
    int sum = 0;
    for (auto* row : rows)
        sum += row->getRowHeight() + 1;
    return sum;
}

// Gives the container at least the height of the list's window. In a scroller 400 high, rows
// adding up to 123 leave it following the parent's height, while rows adding up to 500 make it 500
// high and the list scrolls.
void LayerController::fitRowContainer()
{
    if (scroller == nullptr || rowContainer == nullptr)
        return;
    const int sum = totalRowsHeight();
    if (sum < scroller->getHeight())
        sxSetBounds(*rowContainer, "0, 0, left + parent.width, top + parent.height");
    else
    {
        // The relative bounds from the other branch must go first, or they would set the parent's
        // height again at the next layout and cut off the lower rows.
        rowContainer->setPositioner(nullptr);
        rowContainer->setSize(scroller->getMaximumVisibleWidth(), sum);
    }
}

void LayerController::rebuildRows()
{
    // The animations go before the rows they move are deleted, and grabbedRow is cleared because
    // it would point at a deleted row. Until rows.clear() the vector holds dead pointers, so
    // nothing may walk it in between.
    animator.cancelAllAnimations(false);
    groupDragComponent.reset();
    grabbedRow = nullptr;
    if (rowContainer != nullptr)
        sxDeleteChildrenLastFirst(*rowContainer);
    rows.clear();
    // Without a stack the panel stays empty, since the old rows are already gone.
    if (layerManager == nullptr || scroller == nullptr)
        return;

    int y = 0;
    // Runs from the top of the stack down so that y can grow with it, and stops before position 0,
    // which has no row. With four layers, positions 3, 2 and 1 become "Layer2", "Layer1" and
    // "Layer0"; the number in the name is the row's index once the vector is reversed.
    for (int p = layerManager->getNumLayers() - 1; p >= 1; --p)
    {
        LayerItem* row = makeRow(layerManager->getLayer(p));
        row->setName("Layer" + juce::String(p - 1));
        rowContainer->addAndMakeVisible(row);
        sxSetBounds(*row, "0, " + juce::String(y) + ", left + parent.width, top + " + juce::String(row->getRowHeight()));
        row->buildRow();
        row->update();
        rows.push_back(row);
        y += row->getRowHeight() + 1;
    }
    // Restores the order the other methods rely on: rows[i] shows stack position i + 1, bottom
    // first.
    std::reverse(rows.begin(), rows.end());
    fitRowContainer();

    // The remove button goes off just when the canvas row is the whole selection of top-level
    // rows. A selected sub-layer leaves anySelected false, so the button stays on and can remove
    // that sub-layer.
    bool anySelected = false, anyNonCanvasSelected = false;
    for (auto* row : rows)
        if (row->getLayer()->isSelected())
        {
            anySelected = true;
            anyNonCanvasSelected = anyNonCanvasSelected || !row->isCanvasRow();
        }
    if (removeButton != nullptr)
        removeButton->setEnabled(!anySelected || anyNonCanvasSelected);
    // The rows may come back from an undo or a loaded stack: "+" follows them.
    updateAddButton();

    if (layerManager->getNumLayers() > 1)
        scrollToSelection();
    else
        scroller->setViewPosition(0, 0);
}

void LayerController::resized()
{
    if (scroller == nullptr)
        return;
    // These numbers match the position string from buildPanel(): a panel of 200 by 400 gives a
    // scroller from 1, 30 to 199, 399, which is 198 by 369. The jmax calls keep the size from
    // going negative in a panel smaller than its margins.
    scroller->setBounds(1, 30, juce::jmax(0, getWidth() - 2), juce::jmax(0, getHeight() - 31));
    fitRowContainer();
}

void LayerController::layoutRows()
{
    int y = 0;
    // Walks from the top row down, since rows holds the bottom row first.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        LayerItem* row = *it;
        row->layoutSubRows();
        // Relative bounds left on the row would compete with the animation for its position, so
        // they are dropped before the slide.
        row->setPositioner(nullptr);
        slideRow(animator, row, {0, y, row->getWidth(), row->getRowHeight()}, row->getAlpha());
        y += row->getRowHeight() + 1;
    }
    // 175 ms lets the 150 ms slide finish before the fade. Starting the timer again restarts its
    // wait, so several layouts in quick succession end in one fade.
    startTimer(fadeInTimer, 175);
}

//==== Selection ====================================================================================================

LayerItem* LayerController::getSelectedRow() const
{
    for (auto* row : rows)
    {
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer()->isSelected())
                return subRow;
        if (row->getLayer()->isSelected())
            return row;
    }
    return nullptr;
}

// Looks at top-level rows, so a sub-layer gives null. For that reason selectLayer() ignores a
// sub-layer and removeLayer() passes a null on, which removeRow() refuses.
LayerItem* LayerController::findRow(Layer* layer) const
{
    for (auto* row : rows)
        if (row->getLayer() == layer)
            return row;
    return nullptr;
}

void LayerController::selectAllRows()
{
    if (layerManager == nullptr)
        return;
    for (auto* row : rows)
    {
        // False adds to the selection instead of replacing it. The canvas row is selected along
        // with the others, so later steps such as removing and duplicating have to leave it out
        // themselves.
        layerManager->selectLayer(row->getLayer(), false);
        if (delegate != nullptr)
            delegate->showLayerControls(nullptr);
        row->update();
    }
    // Listeners are told once, after the loop, with the bottom row's layer, or null for an empty
    // list.
    notifyListeners(rows.empty() ? nullptr : rows.front()->getLayer());
}

void LayerController::clearSelection()
{
    selectLayer(nullptr, false);
}

void LayerController::selectLayer(Layer* layer, bool extend)
{
    if (layer == nullptr)
    {
        selectRow(nullptr, extend, false);
        return;
    }
    if (LayerItem* row = findRow(layer))
        selectRow(row, extend, false);
}

void LayerController::selectRow(LayerItem* row, bool extend, bool keepScroll)
{
    if (layerManager == nullptr)
        return;
    // Clearing ignores extend and keepScroll, and it returns without telling the listeners or
    // scrolling.
    if (row == nullptr)
    {
        layerManager->selectLayer(nullptr, true);
        if (delegate != nullptr)
            delegate->showLayerControls(nullptr);
        for (auto* each : rows)
            each->update();
        return;
    }
    Layer* layer = row->getLayer();
    if (extend)
    {
        // Toggling may leave none, one or several layers selected, so what to show is worked out
        // from the selection afterwards and not from this row.
        if (layer->isSelected())
            layerManager->updateSelection(layer, false);
        else
            layerManager->selectLayer(layer, false);
        const std::vector<Layer*> selected = layerManager->getSelectedLayers();
        // Controls belong to a single layer: with two selected, toggling one off shows the
        // controls of the other, and toggling a third on shows none.
        if (delegate != nullptr)
            delegate->showLayerControls(selected.size() == 1 ? selected.front() : nullptr);
        for (auto* each : rows)
            each->update();
    }
    else
    {
        // Sub-layers are counted too, so a row that is selected together with a sub-layer does not
        // pass for the sole selection and the click still reduces the selection to that row.
        int selectedCount = 0;
        for (auto* each : rows)
        {
            selectedCount += each->getLayer()->isSelected() ? 1 : 0;
            for (auto* subRow : each->getSubRows())
                selectedCount += subRow->getLayer()->isSelected() ? 1 : 0;
        }
        // Choosing the row that is already the sole selection changes nothing, so listeners are
        // not told and the list does not scroll.
        if (layer->isSelected() && selectedCount == 1)
            return;
        layerManager->selectLayer(layer, true);
        showSelectedRow(row, keepScroll);
        // showSelectedRow() has already told the listeners and scrolled; going on to the end would
        // do both twice.
        return;
    }
    notifyListeners(layer);
    if (!keepScroll)
        scrollToSelection();
}

// Shows a selection without making one: the row's layer has to be selected before the call, by
// selectRow() or by the stack editor.
void LayerController::showSelectedRow(LayerItem* row, bool keepScroll)
{
    Layer* layer = row->getLayer();
    if (delegate != nullptr)
        delegate->showLayerControls(layer);
    for (auto* each : rows)
        each->update();
    if (removeButton != nullptr)
        removeButton->setEnabled(!row->isCanvasRow());
    notifyListeners(layer);
    if (!keepScroll)
        scrollToSelection();
}

void LayerController::scrollToSelection()
{
    if (scroller == nullptr)
        return;
    // With nothing selected both values stay 0, so a list that was scrolled down is sent back
    // towards its top.
    int centre = 0, height = 0;
    for (auto* row : rows)
        if (row->getLayer()->isSelected())
        {
            height = row->getHeight();
            centre = row->getY() + height / 2;
            break;
        }
    const auto visible = scroller->getViewArea();
    // The test is on the row's centre, so a row that is half visible or more is left where it is.
    // Otherwise the row's lower edge goes to about half the panel's height: a row at y 600, 40
    // high, in a panel 430 high gives 620 + 20 - 215 = 425.
    if (centre < visible.getY() || centre > visible.getBottom())
        scroller->setViewPosition(0, centre + height / 2 - getHeight() / 2);
}

void LayerController::updateAddButton()
{
    if (maxLayerCount < 0 || addLayerButton == nullptr || duplicateButton == nullptr || removeButton == nullptr)
        return;
    // The canvas row has its place in rows and counts towards the limit, so a limit of 10 switches
    // the button off at the tenth row. With a negative limit the method has returned above and the
    // button keeps its state.
    addLayerButton->setEnabled((int)rows.size() < maxLayerCount);
}

void LayerController::addRowListener(LayerControllerListener* listener)
{
    // Removing first keeps a listener from being registered twice and called twice per change;
    // adding it again moves it to the end of the calling order.
    removeRowListener(listener);
    listeners.push_back(listener);
}

void LayerController::removeRowListener(LayerControllerListener* listener)
{
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

//==== Adding =======================================================================================================

void LayerController::bringRowsToFront()
{
    // Each call puts its row in front of the earlier ones, so the bottom row ends frontmost. A new
    // row therefore slides out from behind the row below it. False keeps the keyboard focus where
    // it is.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        (*it)->toFront(false);
}

LayerItem* LayerController::addLayerRow(Layer* layer, int position)
{
    // When this returns null here, the layer has been handed to nobody and is still the caller's
    // to delete.
    LayerStackEditor* editor = getStackEditor();
    if (layer == nullptr || layerManager == nullptr || rowContainer == nullptr || editor == nullptr)
        return nullptr;
    {
        LayerStackEditor::PanelScope fromPanel(*editor);
        editor->addLayers({layer}, position == -1 ? LayerStackEditor::Place::aboveSelection
                                                  : LayerStackEditor::Place::onTop);
    }
    return showAddedLayer(layer);
}

LayerItem* LayerController::showAddedLayer(Layer* layer)
{
    if (layer == nullptr || layerManager == nullptr || rowContainer == nullptr)
        return nullptr;
    // Makes the call repeatable: asking again for a layer that already has a row adds no second
    // one.
    if (LayerItem* existing = findRow(layer))
        return existing;
    // The layer must be in the stack by now. Position 0 has no row, so it is refused together with
    // positions outside the stack.
    const int position = layerManager->findLayer(layer);
    if (position < 1 || position >= layerManager->getNumLayers())
        return nullptr;
    LayerItem* row = addNewRow(layer);
    // Row index is stack position minus one. A layer added at position 3 over three existing rows
    // gets index 2: it starts at the y of rows[1] and goes in before the old rows[2]. At either
    // end of the list it keeps the starting place from addNewRow().
    const int at = juce::jlimit(0, (int)rows.size(), position - 1);
    // It slides up from the row below it.
    if (at > 0 && at < (int)rows.size())
        sxSetBounds(*row, "0, " + juce::String(rows[(size_t)at - 1]->getY()) + ", left + parent.width, top + " +
                              juce::String(LayerItem::baseHeight));
    rows.insert(rows.begin() + at, row);

    bringRowsToFront();
    layoutRows();
    showSelectedRow(row, false);
    resized();
    notifyListeners(layer);
    updateAddButton();
    return row;
}

//==== Header buttons and pop-overs =================================================================================

void LayerController::controlChanged(juce::Component* control)
{
    // Without a working image the buttons do nothing, the entries of the sub-layer chooser
    // included.
    if (control == nullptr || !hasWorkingImage())
        return;
    // Chooser entries carry their index after the prefix, so a name ending in "3" asks for entry 3
    // of the prototype list.
    const juce::String name = control->getName();
    if (name == "addLayerButton")
        openAddLayerPopover();
    else if (name == "addSubLayerButton")
        openSubLayerChooser();
    else if (name == "removeLayerButton")
        removeSelected();
    else if (name == "duplicateLayerButton")
        openDuplicatePopover();
    else if (name.startsWith(subLayerEntryPrefix))
        addChosenSubLayer(name.substring(subLayerEntryPrefix.length()).getIntValue());
}

void LayerController::openAddLayerPopover()
{
    // A pop-over still open is retired first, so that assigning the new one does not delete it at
    // once, possibly while one of its own callbacks is running.
    retirePopover(popover.get());
    popover = std::make_unique<SxPopoverComboBox>(addLayerPopoverName, 125, 500, true);
    popover->callback = this;
    // The chosen index goes straight to addEffectLayer(), so the items have to stay in the order
    // of listEffectNames().
    if (delegate != nullptr)
        for (const juce::String& name : delegate->listEffectNames())
            popover->addItem(name);
    popover->showPopover(addLayerButton);
}

void LayerController::openDuplicatePopover()
{
    retirePopover(popover.get());
    popover = std::make_unique<SxPopoverComboBox>(duplicatePopoverName, 150, 150, false);
    popover->callback = this;
    // Counts what duplicateSelected() would copy, leaving out the canvas row. With a limit of 10
    // and 8 rows, two selected rows keep "Duplicate Layer" on (8 + 2 = 10) and three switch it
    // off.
    int copies = 0;
    for (auto* row : rows)
        if (row->getLayer()->isSelected() && !row->isCanvasRow())
            ++copies;
    // itemChosen() goes by index, so the order here must match its cases 0 to 3. The defaults item
    // is optional and has to stay last, or the indexes after it would shift without it.
    popover->addItem("Duplicate Layer");
    popover->addItem("Reset Layers");
    popover->addItem("Save Layer Preset");
    if (delegate != nullptr && delegate->supportsStartupDefaults())
        popover->addItem("Save Layers as Defaults");
    // All copies or none: the item is off when they would pass the limit.
    popover->setItemEnabled("Duplicate Layer", copies > 0 && !atLayerLimit(juce::jmax(1, copies)));
    popover->setItemEnabled("Save Layer Preset", copies > 0);
    popover->showPopover(duplicateButton);
}

void LayerController::itemChosen(SxPopoverComboBox* chosen, int index)
{
    if (chosen == nullptr)
        return;
    // The name is taken and the pop-over retired before the action runs, so an action that opens
    // another pop-over or a dialog finds this one already closed.
    const juce::String name = chosen->getName();
    retirePopover(chosen);
    if (name == addLayerPopoverName)
    {
        if (delegate != nullptr)
            delegate->addEffectLayer(index);
        return;
    }
    if (name != duplicatePopoverName)
        return;
    switch (index)
    {
    case 0:
        duplicateSelected();
        break;
    case 1:
        if (delegate != nullptr)
            delegate->askToResetLayers();
        break;
    case 2:
        if (delegate != nullptr)
            delegate->showLayerPresetSaveDialog();
        break;
    case 3:
        if (delegate != nullptr)
            delegate->defineCurrentSettingsAsDefaults();
        break;
    default:
        break;
    }
}

void LayerController::popoverDismissed(SxPopoverComboBox* closed)
{
    retirePopover(closed);
}

// A pop-over can report both a choice and its dismissal. The first report moves it out of popover,
// so the second no longer matches and is ignored, as is a report from an older pop-over.
void LayerController::retirePopover(SxPopoverComboBox* closed)
{
    if (closed == nullptr || closed != popover.get())
        return;
    // The caller may be the pop-over itself, so it must outlive this call. Moving it leaves
    // popover null, which getPopover() reports as closed, and the async update deletes it later.
    // Several retired before that go together.
    closedPopovers.push_back(std::move(popover));
    triggerAsyncUpdate();
}

void LayerController::handleAsyncUpdate()
{
    closedPopovers.clear();
}

//==== Duplicating ==================================================================================================

Layer* LayerController::makeCopy(Layer* source)
{
    // The new instance belongs to nobody yet; the caller must hand it to the stack editor. The
    // name is set after the settings are copied, so that the copying cannot overwrite it.
    Layer* copy = source->createInstance();
    copy->copySettingsFrom(*source);
    copy->name = copy->getName() + " copy";
    return copy;
}

void LayerController::duplicateSelected()
{
    LayerStackEditor* editor = getStackEditor();
    if (layerManager == nullptr || editor == nullptr)
        return;
    LayerStackEditor::PanelScope fromPanel(*editor);
    if (layerManager->getSelectedLayers().size() < 2)
    {
        LayerItem* selected = getSelectedRow();
        if (selected == nullptr || selected->isCanvasRow() || atLayerLimit(1))
            return;
        // getSelectedRow() may have returned a sub-row. If no top-level layer is selected as well,
        // lowest is -1 and nothing is duplicated.
        const int lowest = lowestSelectedRowIndex();
        if (lowest >= 0)
        {
            Layer* copy = makeCopy(rows[(size_t)lowest]->getLayer());
            // rows[i] is stack position i + 1, so lowest + 1 is the stack position of the source
            // itself: for rows[2] it is 3.
            editor->insertLayer(copy, lowest + 1);
            showAddedLayer(copy);
        }
    }
    else
    {
        // Collected from the bottom up, which is also the order of the copies handed to the
        // editor. A selected canvas row is passed over and stays selected when the sources are
        // deselected.
        std::vector<Layer*> sources;
        for (auto* row : rows)
            if (row->getLayer()->isSelected() && !row->isCanvasRow())
                sources.push_back(row->getLayer());
        // All copies or none.
        if (sources.empty() || atLayerLimit((int)sources.size()))
            return;
        // The copies go above the selection that is left, one above the other.
        for (Layer* source : sources)
            layerManager->updateSelection(source, false);
        std::vector<Layer*> copies;
        for (Layer* source : sources)
            copies.push_back(makeCopy(source));
        editor->addLayers(copies, LayerStackEditor::Place::aboveSelection);
        // Rows are inserted by stack position, so they must be shown lowest first. With rows for
        // A, B, C and copies at positions 3 and 4, the first goes in at index 2 and the second at
        // 3, both under C; the other way round, the copy for position 4 would land above C.
        for (Layer* copy : copies)
            showAddedLayer(copy);
        layoutRows();
        resized();
    }
    updateAddButton();
    if (auto* host = SxToolkitHost::getInstance())
        host->focusDocumentView();
}

//==== Removing =====================================================================================================

void LayerController::removeSelected()
{
    if (layerManager == nullptr)
        return;
    // A selected sub-layer goes before any selected row, and one call removes a single one.
    for (auto* row : rows)
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer()->isSelected())
            {
                removeRow(subRow);
                // removeRow() ends in a rebuild that deletes the rows both loops are walking, so
                // the method must leave at once.
                return;
            }
    std::vector<LayerItem*> doomed;
    for (auto* row : rows)
        if (row->getLayer()->isSelected() && !row->isCanvasRow())
            doomed.push_back(row);
    if (doomed.empty())
        return;
    LayerStackEditor* editor = getStackEditor();
    if (editor == nullptr)
        return;
    if (doomed.size() == 1)
        removeRow(doomed.front());
    else
    {
        std::vector<Layer*> layers;
        // Overwritten by each row that stays, so it ends as the highest survivor: removing rows 1
        // and 4 of 0 to 4 leaves the layer of row 3. It stays null when no row is left.
        Layer* topLeft = nullptr;
        for (auto* row : rows)
            if (std::find(doomed.begin(), doomed.end(), row) != doomed.end())
                layers.push_back(row->getLayer());
            else
                topLeft = row->getLayer();
        {
            LayerStackEditor::PanelScope fromPanel(*editor);
            editor->removeLayers(layers, topLeft);
        }
        for (auto* row : doomed)
        {
            // A row leaves the vector before it is deleted, because showSelectedRow() below
            // updates whatever is still in rows.
            rows.erase(std::find(rows.begin(), rows.end(), row));
            delete row;
        }
        // The top row left is selected.
        if (rows.empty())
            selectRow(nullptr, false, false);
        else
            showSelectedRow(rows.back(), false);
        update();
        notifyListeners(nullptr);
    }
    resized();
    updateAddButton();
}

void LayerController::removeRow(LayerItem* row)
{
    LayerStackEditor* editor = getStackEditor();
    if (row == nullptr || layerManager == nullptr || editor == nullptr)
        return;
    LayerStackEditor::PanelScope fromPanel(*editor);
    if (auto* subRow = dynamic_cast<SubLayerItem*>(row))
    {
        LayerItem* parentRow = subRow->parentRow;
        if (parentRow == nullptr)
            return;
        auto& list = const_cast<std::vector<SubLayerItem*>&>(parentRow->getSubRows());
        // The sub-row must be out of its parent's list before the selection changes and before it
        // is deleted, because selectRow() walks that list.
        const auto found = std::find(list.begin(), list.end(), subRow);
        if (found == list.end())
            return;
        const int index = (int)(found - list.begin());
        list.erase(found);
        // The sub-row that moved into the freed place takes the selection, or the new last one:
        // removing index 2 of three leaves two, and the index is limited to 1. With none left, the
        // parent row takes it.
        if (!list.empty())
            selectRow(list[(size_t)juce::jlimit(0, (int)list.size() - 1, index)], false, false);
        else
            selectRow(parentRow, false, false);
        // Both layers are fetched first, since subRow is gone when the editor needs them. The row
        // is deleted before its layer is taken out of the stack, so no row is left showing a
        // removed layer.
        Layer* parentLayer = parentRow->getLayer();
        Layer* subLayer = subRow->getLayer();
        delete subRow;
        editor->removeSubLayer(parentLayer, subLayer);
    }
    else
    {
        const auto found = std::find(rows.begin(), rows.end(), row);
        if (found == rows.end() || row->isCanvasRow())
            return;
        const int index = (int)(found - rows.begin());
        // The row below takes the selection (the new bottom row when it was
        // the bottom one).
        LayerItem* next = nullptr;
        if (rows.size() > 1)
            next = rows[(size_t)(index == 0 ? 1 : index - 1)];
        // The editor is given the layer that is to be selected next, and showSelectedRow() below
        // relies on that selection. Both row and next are used after this call, so it must not
        // cause the rows to be rebuilt.
        editor->removeLayers({row->getLayer()}, next != nullptr ? next->getLayer() : nullptr);
        rows.erase(std::find(rows.begin(), rows.end(), row));
        delete row;
        if (next == nullptr)
            selectRow(nullptr, false, false);
        else
            showSelectedRow(next, false);
    }
    // Replaces the remaining rows with new ones, so row pointers held by callers are dead after
    // this method.
    update();
    notifyListeners(nullptr);
}

void LayerController::removeRowAt(int index)
{
    // Index 0 is the bottom row; an index outside the list is ignored.
    if (index >= 0 && index < (int)rows.size())
        removeRow(rows[(size_t)index]);
}

void LayerController::removeLayer(Layer* layer)
{
    if (layer != nullptr)
        removeRow(findRow(layer));
}

//==== The sub-layer chooser ========================================================================================

void LayerController::closeSubLayerChooser()
{
    if (subLayerChooser == nullptr)
        return;
    // The host is told before the box is deleted, so that it does not keep a deleted component as
    // its modal one. Clearing the pointer afterwards makes a second call do nothing.
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(subLayerChooser);
    delete subLayerChooser;
    subLayerChooser = nullptr;
}

void LayerController::openSubLayerChooser()
{
    closeSubLayerChooser();
    if (rows.empty())
        return;
    // The index in a button's name refers to this list. addChosenSubLayer() fetches the list
    // again, so its order must be the same both times.
    const std::vector<Layer*> entries = getSubLayerPrototypes();
    auto* content = new SxComponent();
    content->setSize(150, juce::jmax(35 * (int)entries.size(), 50));
    const juce::Image item = sxInterfaceImage("ShareTableButton_Down");
    const juce::Image separator = sxInterfaceImage("breaker-bar_share");
    int y = 0;
    for (int j = 0; j < (int)entries.size(); ++j)
    {
        auto* button = new SxImageButton(subLayerEntryPrefix + juce::String(j));
        content->addAndMakeVisible(button);
        // One picture serves the three states by opacity: 0 at rest, 0.9 under the mouse and 1
        // when pressed, so an entry shows its text alone until the mouse reaches it.
        button->setImages(false, true, false, item, 0.0f, {}, item, 0.9f, {}, item, 1.0f, {});
        button->setBounds(0, y, content->getWidth(), 32);
        button->addListener(this);
        auto* label = new juce::Label(subLayerEntryPrefix + "Label" + juce::String(j), entries[(size_t)j]->getTypeName());
        label->setFont(juce::Font(14.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setJustificationType(juce::Justification::centred);
        // The label covers the whole button, so it has to let the mouse through or the button
        // would get no clicks.
        label->setInterceptsMouseClicks(false, false);
        button->addAndMakeVisible(label);
        sxSetBounds(*label, "0, 0, left + parent.width, top + parent.height");
        auto* line = new SxImageComponent();
        line->setImage(separator, juce::RectanglePlacement::stretchToFit);
        line->setBounds(3, y + 32 + 5, content->getWidth(), separator.getHeight() / 2);
        content->addAndMakeVisible(line);
        // Entries start 37 apart: a button takes 32 and the separator is placed 5 below it, so the
        // third entry starts at 74.
        y += 37;
    }
    auto* host = SxToolkitHost::getInstance();
    juce::Component* window = host != nullptr ? host->getMainWindow() : getTopLevelComponent();
    // The button has no parent, so its bounds are taken as panel coordinates and converted to the
    // window's.
    const juce::Rectangle<int> target =
        window != nullptr ? window->getLocalArea(this, addSubLayerButton->getBounds()) : addSubLayerButton->getBounds();
    subLayerChooser = new SxCallOutBox(content, target, window, false);
    if (host != nullptr)
        host->showModal(subLayerChooser, false);
    resized();
}

void LayerController::addChosenSubLayer(int entry)
{
    closeSubLayerChooser();
    if (rows.empty() || layerManager == nullptr)
        return;
    const std::vector<Layer*> entries = getSubLayerPrototypes();
    if (entry < 0 || entry >= (int)entries.size())
        return;
    Layer* made = entries[(size_t)entry]->createInstance();
    // Until addSubLayerRow() takes it, the new layer has no owner, so the paths that give up
    // before then delete it.
    auto* subLayer = dynamic_cast<SubLayer*>(made);
    if (subLayer == nullptr)
    {
        delete made;
        return;
    }
    // The lowest selected row receives the sub-layer. If no row is selected, the highest row with
    // a selected sub-row does, so a sub-layer can be added next to the selected one.
    LayerItem* target = nullptr;
    for (auto* row : rows)
        if (row->getLayer()->isSelected())
        {
            target = row;
            break;
        }
    if (target == nullptr)
        for (auto it = rows.rbegin(); it != rows.rend() && target == nullptr; ++it)
            if ((*it)->hasSelectedSubRow())
                target = *it;
    if (target == nullptr)
    {
        delete made;
        return;
    }
    SubLayerItem* subRow = target->addSubLayerRow(subLayer, -1);
    selectRow(subRow, false, false);
    if (LayerStackEditor* editor = getStackEditor())
    {
        LayerStackEditor::PanelScope fromPanel(*editor);
        // The editor is told once the sub-layer has its row and is selected.
        editor->subLayerAdded(subLayer);
    }
    resized();
}

//==== Timers =======================================================================================================

void LayerController::timerCallback(int timerId)
{
    // Timers repeat until stopped; stopping first makes each of these fire once per start. The
    // drop timer starts itself again when it has to wait.
    stopTimer(timerId);
    switch (timerId)
    {
    case armTimer:
        armed = true;
        break;
    case fadeInTimer:
        for (auto* row : rows)
            animator.fadeIn(row, 150);
        break;
    case draggingTimer:
        dragging = true;
        break;
    case dropRenderTimer:
        if (LayerStackEditor* editor = getStackEditor())
        {
            // The drop's render and step wait while the stack is held (a
            // render or a save reads it); the stack takes the rows' order
            // again then, in case the drag's own changes were refused.
            if (!editor->mayChangeStack())
            {
                // Asks again every 160 ms until the stack may be changed.
                startTimer(dropRenderTimer, 160);
                break;
            }
            rebuildStackInRowOrder();
            LayerStackEditor::PanelScope fromPanel(*editor);
            // Index 0, -1 for no known row, and an index past a list that has since become shorter
            // all give the editor null. With four rows, 1 to 3 give that row's layer.
            const bool known = lowestMovedRow > 0 && lowestMovedRow < (int)rows.size();
            editor->layersMoved(known ? rows[(size_t)lowestMovedRow]->getLayer() : nullptr);
        }
        break;
    default:
        break;
    }
}
