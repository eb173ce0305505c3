// Snapshots of the image list: the labelled row's opener in its three states,
// and the list opened inside a small main window (the brush styles, an empty
// list, a hundred tiles scrolled down, the call-out panel and the full-window
// panel).
#include <memory>
#include <vector>

#include "demos/snapshots/SnapshotPictures.h"
#include "demos/snapshots/SnapshotToolkitHost.h"
#include "demos/snapshots/WidgetSnapshots.h"
#include "image/SxResourcePack.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxLabelImageList.h"

namespace
{
// A small main window that hosts the toolkit while it is painted: the
// document area on the left and the 256-pixel effect control panel on the
// right, 33 pixels below the top bar.
class ImageListStage : public juce::Component, public SnapshotToolkitHost
{
public:
    ImageListStage(int width, int height) : juce::Component("mainComponent"), SnapshotToolkitHost(*this, nullptr)
    {
        setSize(width, height);
        panelArea.setBounds(width - 256, 33, 256, height - 33);
        addAndMakeVisible(panelArea);
    }
    ~ImageListStage() override
    {
        lists.clear();
        // The pack's index goes with the last picture of the run, not after
        // the framework's leak check at exit.
        releaseProcessResourcePack();
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(77, 77, 77));
        g.setColour(juce::Colour(45, 45, 46));
        g.fillRect(0, 0, getWidth(), 33);
    }

    // A labelled row of the effect panel with the list of group (or of the
    // compiled pictures) at its top.
    GenericImageList* addRow(const juce::String& group, bool fullScreen, bool callOut, const juce::String& bounds,
                             const SxImageListItems* items = nullptr)
    {
        auto row = items != nullptr
                       ? std::make_unique<SxLabelImageList>("brushStyleImageList", "Brush Style", *items, "Brush Style",
                                                            fullScreen, callOut, bounds, true, true)
                       : std::make_unique<SxLabelImageList>("brushStyleImageList", "Brush Style", group, "Brush Style",
                                                            fullScreen, callOut, bounds, true, true);
        panelArea.addAndMakeVisible(*row);
        auto* list = row->imageList;
        lists.push_back(std::move(row));
        return list;
    }

    // Opens the list and lets its movement finish.
    void openFully(GenericImageList& list)
    {
        list.openList();
        list.animator.cancelAllAnimations(true);
        list.timerCallback(GenericImageList::anchorTimer);
    }

    std::vector<std::unique_ptr<SxLabelImageList>> lists;
};

// The stage that also keeps the compiled pictures alive while it is painted.
class HundredStage : public ImageListStage
{
public:
    HundredStage() : ImageListStage(600, 560) {}
    SnapshotPictures pictures{100};
};

const std::pair<juce::Button::ButtonState, const char*> openerStates[] = {
    {juce::Button::buttonNormal, "normal"}, {juce::Button::buttonOver, "hover"}, {juce::Button::buttonDown, "pressed"}};

const SnapshotRegistration imageListSnapshotsRegistration([](std::vector<WidgetSnapshot>& out) {
    for (const auto& state : openerStates)
    {
        const auto buttonState = state.first;
        out.push_back({"imagelist", juce::String("opener-") + state.second, [buttonState] {
                           auto stage = std::make_unique<ImageListStage>(256, 101);
                           auto* list = stage->addRow("Thumbnail_BrushStrokes", false, false,
                                                      "0, 0, left + parent.width, top + parent.height");
                           list->selectItemByName("Velumbr_Brush_Ver_2_2");
                           stage->panelArea.setTopLeftPosition(0, 33);
                           list->openerButton->setState(buttonState);
                           return std::unique_ptr<juce::Component>(std::move(stage));
                       }});
    }
    out.push_back({"imagelist", "open-brush-styles", [] {
                       auto stage = std::make_unique<ImageListStage>(600, 560);
                       auto* list = stage->addRow("Thumbnail_BrushStrokes", false, false,
                                                  "0, 0, left + parent.width, top + parent.height");
                       list->setSelectedIndex(4);
                       stage->openFully(*list);
                       return std::unique_ptr<juce::Component>(std::move(stage));
                   }});
    out.push_back({"imagelist", "open-empty", [] {
                       auto stage = std::make_unique<ImageListStage>(600, 560);
                       auto* list = stage->addRow("Thumbnail_NoSuchGroup", false, false,
                                                  "0, 0, left + parent.width, top + parent.height");
                       stage->openFully(*list);
                       return std::unique_ptr<juce::Component>(std::move(stage));
                   }});
    out.push_back({"imagelist", "open-100-scrolled", [] {
                       auto stage = std::make_unique<HundredStage>();
                       const auto items = stage->pictures.items();
                       auto* list = stage->addRow({}, false, false, "0, 0, left + parent.width, top + parent.height",
                                                  &items);
                       list->setSelectedIndex(76);
                       stage->openFully(*list);
                       return std::unique_ptr<juce::Component>(std::move(stage));
                   }});
    out.push_back({"imagelist", "call-out", [] {
                       auto stage = std::make_unique<ImageListStage>(600, 560);
                       auto* list = stage->addRow("Thumbnail_Artistic_Overlay", false, true,
                                                  "0, 0, left + 256, top + 330");
                       list->title = "Artistic Finish";
                       list->setColumns(3);
                       list->setSelectedIndex(2);
                       stage->openFully(*list);
                       return std::unique_ptr<juce::Component>(std::move(stage));
                   }});
    out.push_back({"imagelist", "full-screen", [] {
                       auto stage = std::make_unique<ImageListStage>(640, 420);
                       auto* list = stage->addRow("Thumbnail_Edges", true, false,
                                                  "0, 0, left + parent.width, top + parent.height");
                       list->setColumns(6);
                       list->setSelectedIndex(1);
                       stage->openFully(*list);
                       return std::unique_ptr<juce::Component>(std::move(stage));
                   }});
});
} // namespace
