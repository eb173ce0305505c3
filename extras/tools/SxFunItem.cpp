#include "extras/tools/SxFunItem.h"

#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"
#include "tools/SxCanvasView.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxPanelComponent.h"

SxFunItem::SxFunItem() : SxPlacement(SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f), 0.0) {}

SxFunItem::~SxFunItem()
{
    deleteCallOut();
    delete editorPanel;
    if (ownsImage)
        delete image;
}

void SxFunItem::copyFrom(const SxFunItem& other) { SxPlacement::operator=(other); }
SxFunItem* SxFunItem::createInstance() const { return new SxFunItem(); }
void SxFunItem::loadState(const SxPropertySet& set) { readFromState(set, SxFunItemStateOptions{}); }
void SxFunItem::buildEditor() {}
juce::Point<int> SxFunItem::getEditorSize() const { return {320, 320}; }
void SxFunItem::addEditorControls(SxComponent*) {}
SxFunItemSize SxFunItem::getDefaultSize() { return {}; }
void SxFunItem::buttonClicked(juce::Button*) {}
void SxFunItem::showInlineEditor(const juce::MouseEvent&) {}
void SxFunItem::showEditor() {}
bool SxFunItem::toggleLocked() { return isCurrentlyLocked = !isCurrentlyLocked; }
bool SxFunItem::hasRoomForEditor() { return false; }
void SxFunItem::refreshControls() {}
void SxFunItem::readFromState(const SxPropertySet&, const SxFunItemStateOptions&) {}
void SxFunItem::writeToState(SxPropertySet&) const {}
juce::String SxFunItem::getTypeName() const { return getStaticTypeName(); }
SxImageRgbaBytes* SxFunItem::getDisplayImage() const { return image; }
juce::String SxFunItem::getStaticTypeName() { return "FunItem"; }
void SxFunItem::controlChanged(juce::Component*) {}
juce::Rectangle<int> SxFunItem::viewRectangle() const { return {}; }
void SxFunItem::showCallOut() {}
void SxFunItem::deleteCallOut() {}
