#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "layers/LayerAppHost.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"
#include "widgets/SxLabel.h"
#include "widgets/SxToolkitCallbacks.h"

class Layer;
class LayerController;
class LayerItem;
class SxImageButton;
class SxImageComponent;

// Receives the text the user typed into a layer row's name.
class LayerCenterItemCallback
{
public:
    virtual ~LayerCenterItemCallback() = default;
    virtual void nameChanged(const juce::String& text) = 0;
};

// The name of a layer row: a label on a dark rounded bar. The row makes the
// label editable on a single click while its layer is selected; a click on
// the name of an unselected row selects the row instead.
class LayerCenterItem : public SxComponent, public juce::Label::Listener
{
public:
    LayerCenterItem(const juce::String& text, LayerCenterItemCallback* callback);

    // Makes the background and the label; the row then sizes the item.
    virtual void buildLabel();

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent& e) override;
    void labelTextChanged(juce::Label* label) override;

    juce::String text;
    LayerCenterItemCallback* callback = nullptr;
    SxLabel* label = nullptr;
    // The row that holds the item (a sub-row for a sub-row's name).
    LayerItem* row = nullptr;
};

// A sub-row's name: plain dark text, never editable.
class SubLayerCenterItem : public LayerCenterItem
{
public:
    using LayerCenterItem::LayerCenterItem;
    void buildLabel() override;
    void mouseUp(const juce::MouseEvent& e) override;
};

// One row of the layers panel: a layer's visibility button, its name, a lock
// on the canvas layer, an opacity slider for the kinds that show one, and a
// sub-row for each sub-layer. The row keeps no state of its layer: it reads
// the layer's flags whenever it is built or updated.
class LayerItem : public SxComponent,
                  public LayerPanelRow,
                  public juce::Button::Listener,
                  public SxControlChangedCallback,
                  public juce::MultiTimer,
                  public LayerCenterItemCallback,
                  public juce::Slider::Listener
{
public:
    static constexpr int baseHeight = 41;
    static constexpr int subRowHeight = 26;

    explicit LayerItem(Layer* layer);
    ~LayerItem() override;

    virtual int getBaseHeight() const { return baseHeight; }
    // The base height plus a sub-row height per sub-layer while the layer
    // shows its sub-layers.
    virtual int getRowHeight() const;
    virtual bool hasSelectedSubRow() const;
    // Makes the children; the owner is set and the row is placed first.
    virtual void buildRow();
    virtual juce::Image getBackgroundImage(bool selected) const;
    virtual int getSubLayerCount() const;
    // Index -1 appends the sub-layer, any other index inserts it after that
    // position. The sub-layer then belongs to this row's layer.
    virtual class SubLayerItem* addSubLayerRow(Layer* subLayer, int index);
    virtual void moveSubRow(int target, class SubLayerItem* subRow);
    // Slides the sub-rows to their places, the last sub-layer at the top.
    virtual void layoutSubRows();
    virtual int nearestSubRowIndex(class SubLayerItem* subRow) const;
    void hideVisibilityButton() override;

    void update() override;
    void controlChanged(juce::Component* control) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }
    void timerCallback(int timerId) override;
    // Stores the text as the layer's name; no undo step, no render.
    void nameChanged(const juce::String& text) override;

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    // Selects the row (Ctrl toggles it) unless it was dragged.
    void mouseUp(const juce::MouseEvent& e) override;

    Layer* getLayer() const noexcept { return layer; }
    bool isCanvasRow() const noexcept { return canvasRow; }
    const std::vector<class SubLayerItem*>& getSubRows() const noexcept { return subRows; }
    SxImageButton* getVisibilityButton() const noexcept { return visibilityButton; }
    LayerCenterItem* getNameItem() const noexcept { return nameItem; }
    SxComponent* getSubRowContainer() const noexcept { return subRowContainer; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

    // Set by the panel while a press on the row turns into a drag.
    bool moved = false;
    LayerController* owner = nullptr;

protected:
    void setVisibilityImages(bool visible, bool parentHidden);
    void adjustHeight();

    Layer* layer;
    const bool canvasRow;
    bool visibilityButtonHidden = false;
    SxImageComponent* background = nullptr;
    LayerCenterItem* nameItem = nullptr;
    juce::Slider* opacitySlider = nullptr;
    SxImageButton* visibilityButton = nullptr;
    SxComponent* subRowContainer = nullptr;
    std::vector<class SubLayerItem*> subRows;
    EaseComponentAnimator animator;
};

// A sub-layer's row under its parent's row: a visibility button and a plain
// name, 26 pixels high.
class SubLayerItem : public LayerItem
{
public:
    explicit SubLayerItem(Layer* subLayer) : LayerItem(subLayer) {}

    int getBaseHeight() const override { return subRowHeight; }
    int getRowHeight() const override { return subRowHeight; }
    juce::Image getBackgroundImage(bool selected) const override;
    void buildRow() override;
    void update() override;
    void controlChanged(juce::Component* control) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    LayerItem* parentRow = nullptr;
};
