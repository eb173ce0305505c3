#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/ColorComponent.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxToolkitCallbacks.h"

class Layer;
class LayerControllerDelegate;
class LayerItem;
class LayerManager;
class LayerStackEditor;
class SxImageButton;
class SxScroller;
class SxCallOutBox;

// Told after the panel's selections, additions and removals.
class LayerControllerListener
{
public:
    virtual ~LayerControllerListener() = default;
    virtual void layerRowsChanged(Layer* layer) = 0;
};

// The "LAYERS" panel: one row per layer above the photo, the top layer at the
// top, and the header buttons that add, remove and duplicate layers, reset
// the stack and save it as a layer preset or as the start-up defaults. Rows
// are reordered by dragging (a press on a row's grip, or a rest of 400 ms,
// picks it up; a selected row carries every selected row with it).
//
// The selection lives in the layers; rows[i] shows stack position i + 1 after
// every operation. The panel reads the stack and selects in it; every other
// change goes through the delegate's stack editor, which records the undo
// steps and asks for the renders. The panel owns its children; neither the
// layers, the delegate nor the listeners. Everything runs on the message
// thread.
class LayerController : public SxColorComponent,
                        public juce::Button::Listener,
                        public SxControlChangedCallback,
                        public juce::MultiTimer,
                        public SxPopoverComboBoxCallback,
                        private juce::AsyncUpdater
{
public:
    // Timer ids.
    static constexpr int armTimer = 100;
    static constexpr int fadeInTimer = 150;
    static constexpr int draggingTimer = 500;
    static constexpr int dropRenderTimer = 1000;

    // The layer limit is read from the delegate when it is set.
    LayerController();
    ~LayerController() override;

    void setDelegate(LayerControllerDelegate* newDelegate);
    LayerControllerDelegate* getDelegate() const noexcept { return delegate; }
    void setLayerManager(LayerManager* manager) noexcept { layerManager = manager; }
    LayerManager* getLayerManager() const noexcept { return layerManager; }

    // Builds the panel on the first call, then rebuilds the rows.
    void update() override;

    // The first selected row from the bottom (a row's sub-rows before the
    // row itself); null when none.
    virtual LayerItem* getSelectedRow() const;
    // Position -1: directly above the lowest selected layer (on top without
    // a selection); any other position: on top. The stack editor adds it
    // (one undo step); the new row is selected. Null without an editor.
    virtual LayerItem* addLayerRow(Layer* layer, int position);
    // The row of a layer the stack editor has just added: made, slid into
    // its place, faded in and shown selected. The existing row when there is
    // one; null for a layer not in the stack.
    virtual LayerItem* showAddedLayer(Layer* layer);
    virtual void selectAllRows();
    virtual void clearSelection();
    virtual void selectLayer(Layer* layer, bool extend);
    // extend toggles the row (Ctrl-click); keepScroll leaves the list where
    // it is.
    virtual void selectRow(LayerItem* row, bool extend, bool keepScroll);
    // A top-level row or a sub-row; the canvas row is refused.
    virtual void removeRow(LayerItem* row);
    virtual void removeRowAt(int index);
    virtual void removeLayer(Layer* layer);
    // Slides every row to its slot; new rows fade in 175 ms later.
    virtual void layoutRows();
    virtual LayerItem* findRow(Layer* layer) const;
    // "+" is enabled exactly while the stack is under the layer limit.
    virtual void updateAddButton();
    // The row index whose slot centre lies nearest the row's centre.
    virtual int nearestRowIndex(LayerItem* row) const;
    virtual void addRowListener(LayerControllerListener* listener);
    virtual void removeRowListener(LayerControllerListener* listener);
    // Brings the lowest selected row into view when it lies outside it.
    virtual void scrollToSelection();
    virtual void rebuildRows();
    virtual void buildPanel();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    // The header buttons and the sub-layer chooser, by component name.
    void controlChanged(juce::Component* control) override;
    void itemChosen(SxPopoverComboBox* popover, int index) override;
    void popoverDismissed(SxPopoverComboBox* popover) override;
    void timerCallback(int timerId) override;

    //==== Parts, for the main component and tests =====================================================
    const std::vector<LayerItem*>& getRows() const noexcept { return rows; }
    SxScroller* getScroller() const noexcept { return scroller; }
    SxComponent* getRowContainer() const noexcept { return rowContainer; }
    SxImageButton* getAddLayerButton() const noexcept { return addLayerButton; }
    SxImageButton* getAddSubLayerButton() const noexcept { return addSubLayerButton.get(); }
    SxImageButton* getRemoveButton() const noexcept { return removeButton; }
    SxImageButton* getDuplicateButton() const noexcept { return duplicateButton; }
    // The open pop-over, or null.
    SxPopoverComboBox* getPopover() const noexcept { return popover.get(); }
    SxCallOutBox* getSubLayerChooser() const noexcept { return subLayerChooser; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    juce::Component* getDragShadow() const noexcept { return dragShadow.getComponent(); }
    int getLowestMovedRow() const noexcept { return lowestMovedRow; }
    bool isArmed() const noexcept { return armed; }
    bool isDragging() const noexcept { return dragging; }
    int getMaxLayerCount() const noexcept { return maxLayerCount; }

    // The selected rows above and below the grabbed row, top first.
    std::vector<LayerItem*> collectSelectedRowsAbove(LayerItem* grabbed) const;
    std::vector<LayerItem*> collectSelectedRowsBelow(LayerItem* grabbed) const;
    void moveDraggedRows(int target, const std::vector<LayerItem*>& set, LayerItem* grabbed);
    void reorderForGroupDrag(const std::vector<LayerItem*>& set, LayerItem* grabbed);

private:
    bool hasWorkingImage() const;
    bool atLayerLimit(int extraRows) const;
    LayerItem* makeRow(Layer* layer);
    // A row for a new layer: named after the rows' count, added to the list at
    // the top with the base height, built, and transparent until it fades in.
    // The caller puts it in place among the rows.
    LayerItem* addNewRow(Layer* layer);
    // The index of the lowest row whose layer is selected; -1 for none.
    int lowestSelectedRowIndex() const;
    int totalRowsHeight() const;
    void fitRowContainer();
    void notifyListeners(Layer* layer);
    LayerStackEditor* getStackEditor() const;
    // The row's layer is already the only one selected: its controls shown
    // and the rows updated.
    void showSelectedRow(LayerItem* row, bool keepScroll);
    // The rows' layers, bottom first.
    std::vector<Layer*> rowLayers() const;
    void openAddLayerPopover();
    void openDuplicatePopover();
    void openSubLayerChooser();
    void closeSubLayerChooser();
    void addChosenSubLayer(int entry);
    void removeSelected();
    void duplicateSelected();
    Layer* makeCopy(Layer* source);
    // The pop-over closed: it is deleted once its callback has returned.
    void retirePopover(SxPopoverComboBox* closed);
    void handleAsyncUpdate() override;
    void bringRowsToFront();
    void rebuildStackInRowOrder();
    juce::Point<int> pointInRows(const juce::MouseEvent& e) const;

    LayerControllerDelegate* delegate = nullptr;
    LayerManager* layerManager = nullptr;
    int maxLayerCount = 10;
    std::vector<LayerItem*> rows;
    std::vector<LayerControllerListener*> listeners;
    // Never made a child: the sub-layer chooser has no place in this product.
    std::unique_ptr<SxImageButton> addSubLayerButton;
    SxImageButton* addLayerButton = nullptr;
    SxImageButton* removeButton = nullptr;
    SxImageButton* duplicateButton = nullptr;
    SxScroller* scroller = nullptr;
    SxComponent* rowContainer = nullptr;
    SxCallOutBox* subLayerChooser = nullptr;
    std::unique_ptr<SxPopoverComboBox> popover;
    std::vector<std::unique_ptr<SxPopoverComboBox>> closedPopovers;
    EaseComponentAnimator animator;

    // Drag state.
    LayerItem* grabbedRow = nullptr;
    bool armed = false;
    bool dragging = false;
    int lastY = 0;
    int grabbedRowTop = 0;
    juce::Point<int> pressPoint;
    int lowestMovedRow = -1;
    juce::Component::SafePointer<juce::Component> dragShadow;
    std::unique_ptr<SxComponent> groupDragComponent;
};
