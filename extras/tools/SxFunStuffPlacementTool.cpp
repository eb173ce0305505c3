#include "extras/tools/SxFunStuffPlacementTool.h"

#include "tools/SxCanvasView.h"

SxFunStuffPlacementTool::SxFunStuffPlacementTool(const juce::String& name, const juce::Image& normalImage,
                                                 const juce::Image& hoverImage, const juce::Image& onImage)
    : SxPlacementTool(name, normalImage, hoverImage, onImage)
{
    dragMode = funNone;
    activeIndex = 0;
}
SxFunStuffPlacementTool::~SxFunStuffPlacementTool() = default;
void SxFunStuffPlacementTool::bringSelectedToFront() {}
void SxFunStuffPlacementTool::sendSelectedToBack() {}
void SxFunStuffPlacementTool::selectItem(SxFunItem*) {}
void SxFunStuffPlacementTool::setActive(bool shouldBeActive) { SxPlacementTool::setActive(shouldBeActive); }
void SxFunStuffPlacementTool::paintCanvasOverlay(juce::Graphics&, const SxFloatRect&) {}
void SxFunStuffPlacementTool::canvasMouseUp(const juce::MouseEvent&) {}
void SxFunStuffPlacementTool::canvasMouseMove(const juce::MouseEvent&) {}
void SxFunStuffPlacementTool::canvasMouseDown(const juce::MouseEvent&) {}
void SxFunStuffPlacementTool::canvasMouseDrag(const juce::MouseEvent&) {}
SxStrokePoint SxFunStuffPlacementTool::getButtonPosition(SxFunItem*, SxCanvasView*, float, int) const { return {}; }
bool SxFunStuffPlacementTool::hasRoomForSideButtons(SxFunItem*, SxCanvasView*) const { return false; }
std::vector<SxFunItem*> SxFunStuffPlacementTool::items() const { return {}; }
void SxFunStuffPlacementTool::forgetItem(SxFunItem*) {}
SxStrokePoint SxFunStuffPlacementTool::viewPointOf(const SxStrokePoint& p) const { return p; }
SxFunItem* SxFunStuffPlacementTool::itemAt(const SxStrokePoint&) const { return nullptr; }
void SxFunStuffPlacementTool::drawItemOutline(juce::Graphics&, SxFunItem*, float, juce::Colour) const {}
void SxFunStuffPlacementTool::drawItemButtons(juce::Graphics&, SxFunItem*) {}
bool SxFunStuffPlacementTool::rendersWhileEditing() const { return true; }
