/*
 * Builds the rows of the layers list and turns clicks and edits on them into changes of the
 * layers. A row holds its name item, visibility button, optional opacity slider and a container
 * with a smaller row for each sub-layer. buildRow makes these children, and update later brings
 * them in line with the layer's state. Set owner before buildRow, because the sub-rows copy it
 * there and need it to pass selections on. Sub-rows are stored bottom first, like the sub-layers,
 * but laid out from the top, and each row's animator slides them into place.
 */
#include "panels/LayerItem.h"

#include "layers/LayerStackEditor.h"

#include <algorithm>
#include <cstdlib>

#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/SubLayer.h"
#include "panels/LayerController.h"
#include "panels/LayerControllerDelegate.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxSlider.h"

namespace
{
const juce::Colour white(255, 255, 255);

// The animations of the rows: no snapshot, speeds 0.5, sine in.
void slideTo(EaseComponentAnimator& animator, juce::Component* component, juce::Rectangle<int> bounds, float alpha,
             int ms)
{
    animator.animateComponent(component, bounds, alpha, ms, false, 0.5, 0.5, 0);
}
} // namespace

//==== Name items ===================================================================================================

LayerCenterItem::LayerCenterItem(const juce::String& itemText, LayerCenterItemCallback* itemCallback)
    : text(itemText), callback(itemCallback)
{
}

void LayerCenterItem::buildLabel()
{
    auto* back = new SxImageComponent();
    addAndMakeVisible(back);
    sxSetBounds(*back, "0, 0, left + parent.width, top + parent.height");
    back->setImage(sxInterfaceImage("layers_name_back"), juce::RectanglePlacement::stretchToFit);
    // Lets clicks on the picture through to the name item.
    back->setInterceptsMouseClicks(false, false);

    label = new SxLabel({}, {});
    label->setText(text, juce::dontSendNotification);
    sxSetBounds(*label, "3, -1, left + 95, top + 22");
    // The text was set without notification, so labelTextChanged hears of later edits and not of
    // this first value.
    label->addListener(this);
    addAndMakeVisible(label);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, white);
    // The label's own backgrounds and outlines stay clear, while editing too, so that the name
    // picture shows through.
    label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label->setColour(juce::Label::textWhenEditingColourId, white);
    label->setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    label->setColour(juce::TextEditor::textColourId, white);
    label->setColour(juce::TextEditor::highlightedTextColourId, white);
    label->setColour(juce::TextEditor::highlightColourId, juce::Colour(142, 210, 219));
    label->setColour(juce::CaretComponent::caretColourId, white);
    label->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    label->setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    // Clicks land on the label, not on the name item; listening to it and its children makes the
    // item's mouseUp run for them.
    label->addMouseListener(this, true);
}

// The first click on a name selects the row, after which LayerItem::update makes the label
// editable; a click on a selected row's name is therefore left to the label. The moved flag keeps
// the end of a drag from selecting.
void LayerCenterItem::mouseUp(const juce::MouseEvent&)
{
    if (row == nullptr || row->moved || row->getLayer()->isSelected() || row->owner == nullptr)
        return;
    row->owner->selectRow(row, false, false);
}

void LayerCenterItem::labelTextChanged(juce::Label* changed)
{
    if (callback != nullptr && changed != nullptr)
        callback->nameChanged(changed->getText());
}

// No text listener is added and SubLayerItem::update leaves the label's editing alone, so these
// rows show the name without a way to type a new one.
void SubLayerCenterItem::buildLabel()
{
    label = new SxLabel({}, {});
    label->setText(text, juce::dontSendNotification);
    sxSetBounds(*label, "0, 0, left + 95, top + 20");
    addAndMakeVisible(label);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, juce::Colour(52, 52, 52));
    label->addMouseListener(this, true);
}

void SubLayerCenterItem::mouseUp(const juce::MouseEvent&)
{
    if (row == nullptr || row->getLayer()->isSelected() || row->owner == nullptr)
        return;
    row->owner->selectRow(row, false, false);
}

//==== Rows =========================================================================================================

LayerItem::LayerItem(Layer* shownLayer) : layer(shownLayer), canvasRow(shownLayer != nullptr && shownLayer->isCanvasLayer())
{
    setWantsKeyboardFocus(true);
}

// Stops the fade timer and the slides first, since both work on sub-rows that are about to go.
LayerItem::~LayerItem()
{
    stopTimer(150);
    animator.cancelAllAnimations(false);
}

// Counts the layer's sub-layers, not the sub-rows, so the height is already right when a sub-layer
// has been added but its row isn't built yet. Three shown sub-layers add 3 * subRowHeight; hidden
// ones add nothing.
int LayerItem::getRowHeight() const
{
    return getBaseHeight() + (layer->subLayersShown ? subRowHeight * getSubLayerCount() : 0);
}

bool LayerItem::hasSelectedSubRow() const
{
    return std::any_of(subRows.begin(), subRows.end(), [](SubLayerItem* s) { return s->getLayer()->isSelected(); });
}

int LayerItem::getSubLayerCount() const
{
    return (int)layer->getSubLayers().size();
}

juce::Image LayerItem::getBackgroundImage(bool selected) const
{
    return sxInterfaceImage(selected ? "layers_row_selected" : "layers_row");
}

// The pressed picture previews what a click leads to: a visible layer has the shown picture
// normally and under the mouse, and the hidden one while pressed. parentHidden changes the shown
// picture only. Before buildRow there is no button and nothing happens.
void LayerItem::setVisibilityImages(bool visible, bool parentHidden)
{
    if (visibilityButton == nullptr)
        return;
    const juce::Image shown = sxInterfaceImage(parentHidden ? "layers_visible_parent_hidden" : "layers_visible");
    const juce::Image hidden = sxInterfaceImage("layers_hidden");
    const juce::Image& up = visible ? shown : hidden;
    const juce::Image& down = visible ? hidden : shown;
    visibilityButton->setImages(false, true, true, up, 1.0f, {}, up, 1.0f, {}, down, 1.0f, {});
}

void LayerItem::adjustHeight()
{
    // The panel's expression with the height term replaced.
    const juce::StringArray parts = juce::StringArray::fromTokens(sxStoredBoundsExpression(*this), ",", {});
    // Needs the four-part expression that the panel stored: "0, 82, left + 240, top + 40" becomes
    // "0, 82, left + 240, top + 120" when the row height is now 120. With another number of parts
    // the bounds stay as they are.
    if (parts.size() == 4)
        sxSetBounds(*this, parts[0] + ", " + parts[1] + ", " + parts[2] + ", top + " + juce::String(getRowHeight()));
}

void LayerItem::buildRow()
{
    // Added first, so the other children are drawn over it.
    background = new SxImageComponent();
    addAndMakeVisible(background);
    sxSetBounds(*background, "0, 0, left + parent.width, top + " + juce::String(baseHeight));
    background->addMouseListener(this, true);
    background->setImage(getBackgroundImage(layer->isSelected()), juce::RectanglePlacement::stretchToFit);
    // Clicks pass through the picture to the row, whose mouseUp selects it.
    background->setInterceptsMouseClicks(false, false);

    // The row is the name item's callback, so a typed name arrives in nameChanged.
    nameItem = new LayerCenterItem(layer->getName(), this);
    nameItem->buildLabel();
    nameItem->setSize(100, 20);
    addAndMakeVisible(nameItem);
    nameItem->setCentrePosition(130, 22);
    nameItem->row = this;

    if (layer->showsOpacityControl())
    {
        // controlChanged recognises the slider by this name; the two must stay the same.
        auto* slider = new SxSliderBase("layerOpacitySlider");
        slider->setLookAndFeel(SxSliderLookAndFeel::getSharedInstance());
        slider->setBounds(192, 15, 33, 14);
        // The range comes before the value, because a slider limits its value to the range it has
        // at that moment.
        slider->setRange(0.0, 1.0, 0.01);
        slider->setValue(layer->opacity, juce::dontSendNotification);
        slider->setSliderStyle(juce::Slider::LinearBar);
        slider->setTextValueSuffix("%");
        slider->setColour(juce::Slider::thumbColourId, juce::Colour(65, 65, 65));
        slider->setColour(juce::Slider::backgroundColourId, juce::Colour(109, 109, 109));
        slider->setColour(juce::Slider::textBoxTextColourId, white);
        slider->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(109, 109, 109));
        slider->setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0, 0, 0));
        slider->setColour(juce::Slider::textBoxHighlightColourId, juce::Colour(142, 210, 219));
        slider->setTooltip("Change the layers opacity click then drag left or right or click in the box then type "
                           "the number.");
        // Listening starts after the set-up, so building the row doesn't write to the layer.
        slider->addListener(this);
        addAndMakeVisible(slider);
        opacitySlider = slider;
    }

    if (canvasRow)
    {
        auto* lock = new SxImageComponent();
        const juce::Image image = sxInterfaceImage("layers_canvas_lock");
        lock->setImage(image, juce::RectanglePlacement::stretchToFit);
        lock->setBounds(190, 10, image.getWidth() / 2, image.getHeight() / 2);
        lock->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(lock);
    }

    visibilityButton = new SxImageButton("layerVisibleCheckbox");
    addAndMakeVisible(visibilityButton);
    sxSetBounds(*visibilityButton, "6, 11, left + 20, top + 20");
    setVisibilityImages(layer->isVisible(), false);
    visibilityButton->addListener(this);

    // The flag covers a hideVisibilityButton call made before the button existed.
    if (layer->alwaysRenders() || visibilityButtonHidden)
        hideVisibilityButton();

    adjustHeight();

    subRowContainer = new SxComponent("ItemLayerContainer");
    addAndMakeVisible(subRowContainer);
    // The container starts one pixel above the base's lower edge and layoutSubRows starts at y 1,
    // so the first sub-row ends up exactly at baseHeight. The container has its full height even
    // when the sub-layers are hidden; the row's own height then cuts it off.
    sxSetBounds(*subRowContainer, "0, " + juce::String(baseHeight - 1) + ", left + parent.width, top + " +
                                      juce::String(subRowHeight * getSubLayerCount()));

    const auto& subLayers = layer->getSubLayers();
    std::vector<SubLayerItem*> made;
    int y = 0;
    // Runs from the top sub-layer down while y grows. For sub-layers a, b, c the rows are made as
    // c, b, a, and the reversed copy below puts them back in a, b, c, so that subRows[k] shows
    // subLayers[k].
    for (int k = (int)subLayers.size() - 1; k >= 0; --k)
    {
        auto* subRow = new SubLayerItem(subLayers[(size_t)k]);
        subRow->parentRow = this;
        subRow->owner = owner;
        subRow->setName("SubLayer" + juce::String(k));
        subRowContainer->addAndMakeVisible(subRow);
        sxSetBounds(*subRow, "0, " + juce::String(y) + ", left + parent.width, top + " + juce::String(subRowHeight));
        subRow->buildRow();
        made.push_back(subRow);
        y += subRowHeight;
    }
    subRows.assign(made.rbegin(), made.rend());
    layoutSubRows();
}

void LayerItem::hideVisibilityButton()
{
    visibilityButtonHidden = true;
    if (visibilityButton != nullptr)
        visibilityButton->setVisible(false);
}

void LayerItem::update()
{
    setVisibilityImages(layer->isVisible(), false);
    if (background != nullptr)
        background->setImage(getBackgroundImage(layer->isSelected()), juce::RectanglePlacement::stretchToFit);
    // Sub-rows are refreshed as well because their pictures depend on whether this layer is
    // visible.
    for (auto* subRow : subRows)
        subRow->update();
    // A single click starts the editing, but just on a selected row; the click that selects a row
    // doesn't open the editor.
    if (nameItem != nullptr && nameItem->label != nullptr)
        nameItem->label->setEditable(layer->isSelected(), false, false);
    repaint();
}

// Controls are told apart by component name. The visibility button is dealt with here and returns
// early, while the slider and other controls are also passed on to the layer.
void LayerItem::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    LayerControllerDelegate* delegate = owner != nullptr ? owner->getDelegate() : nullptr;
    const juce::String name = control->getName();
    if (name == "layerVisibleCheckbox")
    {
        // Without an owner, delegate or stack editor the layer keeps its visibility and the row is
        // merely redrawn.
        if (LayerStackEditor* editor = delegate != nullptr ? delegate->getStackEditor() : nullptr)
        {
            LayerStackEditor::PanelScope fromPanel(*editor);
            editor->setLayerVisible(layer, !layer->isVisible());
        }
        update();
        return;
    }
    // The opacity is stored before the layer's own controlChanged runs, so that call already finds
    // the new value.
    if (name == "layerOpacitySlider")
        if (auto* slider = dynamic_cast<juce::Slider*>(control))
            layer->opacity = (float)slider->getValue();
    layer->controlChanged(control);
}

void LayerItem::timerCallback(int timerId)
{
    // Stopping the timer first makes each of these a one-time event.
    stopTimer(timerId);
    if (timerId == 150)
        for (auto* subRow : subRows)
            animator.fadeIn(subRow, 150);
    else if (timerId == 1000 && layer->manager != nullptr)
        layer->manager->markDirtyFrom(layer, true);
}

void LayerItem::nameChanged(const juce::String& newName)
{
    layer->name = newName;
}

// A row that was dragged or scrolled has moved set and isn't selected on release. The command key,
// which is Ctrl on Windows, is passed on to selectRow.
void LayerItem::mouseUp(const juce::MouseEvent& e)
{
    if (!moved && owner != nullptr)
        owner->selectRow(this, e.mods.isCommandDown(), true);
}

//==== Sub-rows =====================================================================================================

SubLayerItem* LayerItem::addSubLayerRow(Layer* subLayer, int index)
{
    // Needs a built row; before buildRow there is no container, and the layer is left unchanged
    // too.
    if (subLayer == nullptr || subRowContainer == nullptr)
        return nullptr;
    // The layer gets the sub-layer before adjustHeight runs, because the height is worked out from
    // the layer's sub-layer count.
    if (index == -1)
        layer->addSubLayer(subLayer);
    else
        layer->insertSubLayer(subLayer, index);
    subLayer->parent = layer;
    subLayer->callback = layer->callback;
    adjustHeight();

    auto* subRow = new SubLayerItem(subLayer);
    subRow->parentRow = this;
    subRow->owner = owner;
    subRow->setName("SubLayer" + juce::String(getSubLayerCount() - 1));
    subRowContainer->addAndMakeVisible(subRow);
    sxSetBounds(*subRow, "0, 0, left + parent.width, top + " + juce::String(subRowHeight));
    subRow->buildRow();
    // The new row goes one place above index, limited to the list: with three sub-rows, index 0
    // gives place 1 and index 5 gives 3, the end. An index of -1 puts it on top.
    const size_t at = index == -1 ? subRows.size() : (size_t)juce::jlimit(0, (int)subRows.size(), index + 1);
    subRows.insert(subRows.begin() + (std::ptrdiff_t)at, subRow);

    sxSetBounds(*subRowContainer, "0, " + juce::String(baseHeight - 1) + ", left + parent.width, top + " +
                                      juce::String(subRowHeight * getSubLayerCount()));
    layoutSubRows();
    // The row may have grown, so the rows of the panel have to be laid out again.
    if (owner != nullptr)
        owner->layoutRows();
    return subRow;
}

void LayerItem::layoutSubRows()
{
    int y = 1;
    for (auto it = subRows.rbegin(); it != subRows.rend(); ++it)
    {
        SubLayerItem* subRow = *it;
        // Keeps the present alpha, so a sub-row that is still transparent stays so during the
        // slide.
        slideTo(animator, subRow, {0, y, subRow->getWidth(), subRow->getHeight()}, subRow->getAlpha(), 150);
        y += subRowHeight;
    }
    // Starts the fade-in 25 ms after the 150 ms slide should be over; a further call before that
    // restarts the wait.
    if (!subRows.empty())
        startTimer(150, 175);
}

// Moves the sub-row in the list first and then repeats the move in the layer, so both keep the
// same order.
void LayerItem::moveSubRow(int target, SubLayerItem* subRow)
{
    const auto found = std::find(subRows.begin(), subRows.end(), subRow);
    if (found == subRows.end() || (int)(found - subRows.begin()) == target)
        return;
    subRows.erase(found);
    // Limited after the removal, when the size of the list is also the last valid place.
    target = juce::jlimit(0, (int)subRows.size(), target);
    subRows.insert(subRows.begin() + target, subRow);
    layer->removeSubLayer(subRow->getLayer());
    // Moving a to 1 in a, b, c gives b, a, c, and a is put before c in the layer. On the top place
    // there is no row above to go by, so the sub-layer is added at the end.
    if (target < (int)subRows.size() - 1)
        layer->insertSubLayerBefore(subRow->getLayer(), subRows[(size_t)target + 1]->getLayer());
    else
        layer->addSubLayer(subRow->getLayer());
    int y = 1;
    for (auto it = subRows.rbegin(); it != subRows.rend(); ++it)
    {
        // The moved sub-row keeps its position, but its slot is left free for it.
        if (*it != subRow)
            slideTo(animator, *it, {0, y, (*it)->getWidth(), (*it)->getHeight()}, 1.0f, 150);
        y += subRowHeight;
    }
}

// Works like LayerController::nearestRowIndex, but the slots lie subRowHeight apart with no extra
// pixel between them. Of three sub-rows, index 0 has two above it, so its slot is 2 * subRowHeight
// below the top one. A sub-row not in the list gives -1.
int LayerItem::nearestSubRowIndex(SubLayerItem* subRow) const
{
    const auto found = std::find(subRows.begin(), subRows.end(), subRow);
    if (found == subRows.end())
        return -1;
    int answer = (int)(found - subRows.begin());
    int best = 10000;
    const int centre = subRow->getY() + subRow->getHeight() / 2;
    const int count = (int)subRows.size();
    for (int i = count - 1; i >= 0; --i)
    {
        const int slot = subRows[(size_t)i]->getRowHeight() / 2 + 1 + subRowHeight * (count - 1 - i);
        const int distance = std::abs(slot - centre);
        if (distance < best)
        {
            best = distance;
            answer = i;
        }
    }
    return answer;
}

juce::Image SubLayerItem::getBackgroundImage(bool selected) const
{
    return sxInterfaceImage(selected ? "layers_subrow_selected" : "layers_subrow");
}

// Makes no opacity slider and no container, so a sub-row can't take sub-rows of its own.
void SubLayerItem::buildRow()
{
    background = new SxImageComponent();
    addAndMakeVisible(background);
    sxSetBounds(*background, "0, 0, left + parent.width, top + " + juce::String(subRowHeight));
    // Unlike in a layer's row, this picture keeps its mouse clicks, and LayerController::mouseUp
    // relies on that when it hands a release on.
    background->setImage(getBackgroundImage(layer->isSelected()), juce::RectanglePlacement::stretchToFit);

    nameItem = new SubLayerCenterItem(layer->getName(), this);
    nameItem->buildLabel();
    nameItem->setSize(100, 20);
    addAndMakeVisible(nameItem);
    nameItem->setCentrePosition(130, 14);
    nameItem->row = this;

    visibilityButton = new SxImageButton("layerVisibleCheckbox");
    addAndMakeVisible(visibilityButton);
    sxSetBounds(*visibilityButton, "43, 3, left + 20, top + 20");
    visibilityButton->setTooltip("Click to hide or show the chosen layer");
    setVisibilityImages(layer->isVisible(), false);
    visibilityButton->addListener(this);
}

void SubLayerItem::update()
{
    // Under a hidden parent a shown sub-layer is drawn greyed.
    setVisibilityImages(layer->isVisible(), parentRow != nullptr && !parentRow->getLayer()->isVisible());
    if (background != nullptr)
        background->setImage(getBackgroundImage(layer->isSelected()), juce::RectanglePlacement::stretchToFit);
    repaint();
}

// Catches the visibility button before the base class, which would send the same control name
// through the stack editor. Here the sub-layer is changed directly and then told through
// subLayerChanged.
void SubLayerItem::controlChanged(juce::Component* control)
{
    if (control != nullptr && control->getName() == "layerVisibleCheckbox")
    {
        layer->setVisible(!layer->isVisible());
        if (auto* sub = dynamic_cast<SubLayer*>(layer))
            sub->subLayerChanged();
        update();
        return;
    }
    LayerItem::controlChanged(control);
}

// Selects on the press already, where a layer's row waits for the release, and doesn't look at the
// command key.
void SubLayerItem::mouseDown(const juce::MouseEvent&)
{
    if (!moved && owner != nullptr)
        owner->selectRow(this, false, false);
}

void SubLayerItem::mouseUp(const juce::MouseEvent&)
{
    if (!moved && owner != nullptr)
        owner->selectRow(this, false, false);
}
