// Stickers over the sample painting, on a sticker host layer, with the
// sticker tool current and every event sent through the document view:
// a speech bubble with its text, pressed to select it, showing close, lock,
// clone and reset (stickers-bubble-selected); a locked sticker, grey with the
// shut lock, while the pointer hovers another (stickers-locked-hover); the
// bubble's text editor opened by a click in it (stickers-bubble-editor); and
// its font list open, each name in its own face (stickers-font-menu).
#include "app/GenericAppDocument.h"
#include "app/PaintingDocument.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "extras/tools/SxBubbleItem.h"
#include "extras/tools/SxFunStuffPlacementTool.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxSystemRandom.h"
#include "layers/LayerManager.h"
#include "tests/extras/tools/StickerHostLayer.h"
#include "widgets/SxComboBox.h"

namespace
{
// The owner's empty speech bubble: a white oval with a dark rim and a tail
// down to the left. Its text box is the oval's inner rectangle.
SxImageRgbaBytes* bubblePicture(SxFloatRect& textBox)
{
    juce::Image picture(juce::Image::ARGB, 600, 400, true);
    {
        juce::Graphics g(picture);
        juce::Path shape;
        shape.addEllipse(20.0f, 20.0f, 560.0f, 300.0f);
        juce::Path tail;
        tail.addTriangle(150.0f, 270.0f, 240.0f, 300.0f, 90.0f, 390.0f);
        shape.addPath(tail);
        shape.setUsingNonZeroWinding(true);
        g.setColour(juce::Colours::white);
        g.fillPath(shape);
        g.setColour(juce::Colour(40, 40, 40));
        g.strokePath(shape, juce::PathStrokeType(8.0f));
        g.setColour(juce::Colours::white);
        g.fillEllipse(26.0f, 26.0f, 548.0f, 288.0f);
    }
    textBox = SxFloatRect(110.0f, 70.0f, 489.0f, 269.0f);
    return new SxImageRgbaBytes(picture);
}

// The font list's pop-up as its look draws it: a pop-up menu is a window of
// its own, which a picture of the main component does not hold, so the
// scene lays this picture where the menu opens (under the list, at most 250
// high), with the list's choice ticked and the row under it highlighted.
class FontMenuPicture : public juce::Component
{
public:
    FontMenuPicture(SxBubbleLookAndFeel& look, const SxComboBox& box) : look(look)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            names.add(box.getItemText(i));
        selected = box.getSelectedItemIndex();
        first = juce::jlimit(0, juce::jmax(0, names.size() - rows), selected - 2);
    }
    void paint(juce::Graphics& g) override
    {
        look.drawPopupMenuBackground(g, getWidth(), getHeight());
        for (int row = 0; row < rows && first + row < names.size(); ++row)
        {
            const int i = first + row;
            look.drawPopupMenuItem(g, {0, 2 + row * rowHeight, getWidth(), rowHeight}, false, true, i == selected + 1,
                                   i == selected, false, names[i], {}, nullptr, nullptr);
        }
    }
    static constexpr int rows = 11;
    static constexpr int rowHeight = 22;

private:
    SxBubbleLookAndFeel& look;
    juce::StringArray names;
    int selected = 0, first = 0;
};

struct StickerScene
{
    explicit StickerScene(VelumbraAppComponent& c) : component(c), view(*c.getDocumentViewComponent())
    {
        PaintingDocument& document = *component.getDocument();
        layer = new StickerHostLayer(&document);
        document.getLayerManager().addLayer(layer);
        const SxImageRgbaBytes* working = document.getWorkingImage();
        w = (float)working->getWidth();
        h = (float)working->getHeight();
        layer->itemFrameWidth = working->getWidth();
        tool.funCallback = layer;
    }
    ~StickerScene()
    {
        component.setActiveTool(nullptr);
    }

    SxBubbleItem* addBubble(float cx, float cy, float height)
    {
        auto* bubble = layer->addItem(new SxBubbleItem());
        bubble->view = &view;
        bubble->image = bubblePicture(bubble->textBox);
        bubble->text = "Cool Beans";
        bubble->currentSelectedFont = juce::jmax(0, bubble->fonts.indexOf(SxBubbleLookAndFeel::fontNamed("DejaVu Serif")));
        bubble->closeButton = bubble->lockButton = bubble->cloneButton = bubble->resetButton = true;
        place(*bubble, cx, cy, height * 1.5f, height, -0.12);
        bubble->buildEditor();
        bubble->currentSelectedFont = juce::jmax(0, bubble->fonts.indexOf(SxBubbleLookAndFeel::fontNamed("DejaVu Serif")));
        bubble->syncControls();
        bubble->renderText();
        return bubble;
    }
    SxFunItem* addSticker(const char* name, float cx, float cy, float height, double turn)
    {
        auto* item = layer->addItem(new SxFunItem());
        item->view = &view;
        item->image = loadFunStuffImage(name);
        item->lockButton = true;
        const float aspect = item->image != nullptr ? (float)item->image->getWidth() / (float)item->image->getHeight() : 1.0f;
        place(*item, cx, cy, height * aspect, height, turn);
        return item;
    }
    static void place(SxFunItem& item, float cx, float cy, float width, float height, double turn)
    {
        item.center = {cx, cy};
        item.scale = {width, height};
        item.orientation = turn;
        item.update();
    }
    juce::Point<float> onView(float x, float y) const
    {
        const auto p = view.imageToViewPoint(SxStrokePoint(x, y));
        return {p.x, p.y};
    }
    void click(juce::Point<float> at)
    {
        view.mouseDown(snapshotViewEvent(view, at, at));
        view.mouseUp(snapshotViewEvent(view, at, at));
    }
    void render()
    {
        component.getDocument()->getLayerManager().markAllDirty();
        component.requestRender();
        pumpUntil([&] { return !component.isRenderInProgress(); }, 300000);
    }

    VelumbraAppComponent& component;
    GenericAppDocument& view;
    StickerHostLayer* layer = nullptr;
    SxFunStuffPlacementTool tool{"stickerTool", {}, {}, {}};
    float w = 0.0f, h = 0.0f;
};

int writeStickerScenes(const juce::File& folder, int seed)
{
    SxSystemRandom::setSeed(seed);
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    int failed = 0;
    {
        StickerScene scene(*component);
        auto* bubble = scene.addBubble(scene.w * 0.42f, scene.h * 0.36f, scene.h * 0.34f);
        auto* other = scene.addSticker("butn_calender", scene.w * 0.76f, scene.h * 0.64f, scene.h * 0.34f, 0.25);
        component->setActiveTool(&scene.tool);
        scene.render();
        // A press on the bubble selects it (the tool selected the first
        // sticker when it became current; select the other first).
        scene.tool.selectItem(other);
        const auto inBubble = scene.onView(bubble->center.x, bubble->center.y);
        scene.view.mouseDown(snapshotViewEvent(scene.view, inBubble, inBubble));
        scene.view.mouseUp(snapshotViewEvent(scene.view, inBubble + juce::Point<float>(0.0f, 30.0f), inBubble));
        failed += writeAppSnapshot(*component, folder, "stickers-bubble-selected");

        // Locked: the calendar sticker, selected, locked by its button; the
        // pointer over the bubble outlines it thinly.
        scene.tool.outlinesAllItems = false;
        scene.click(scene.onView(other->center.x, other->center.y));
        const auto lockAt = scene.tool.getButtonPosition(other, &scene.view, 34.0f, 1);
        scene.click({lockAt.x, lockAt.y});
        const auto over = scene.onView(bubble->center.x - scene.w * 0.05f, bubble->center.y);
        scene.view.mouseMove(snapshotViewEvent(scene.view, over, over));
        failed += writeAppSnapshot(*component, folder, "stickers-locked-hover");
        scene.tool.outlinesAllItems = true;

        // A click in the selected bubble opens its text editor.
        scene.click(inBubble);
        scene.click(inBubble);
        pumpUntil([] { return false; }, 200);
        failed += writeAppSnapshot(*component, folder, "stickers-bubble-editor");

        if (bubble->fontComboBox != nullptr && bubble->fontComboBox->getParentComponent() != nullptr &&
            bubble->fontMenuLookAndFeel != nullptr)
        {
            auto* box = bubble->fontComboBox;
            FontMenuPicture menu(*bubble->fontMenuLookAndFeel, *box);
            const auto under = component->getLocalArea(box, box->getLocalBounds());
            menu.setBounds(under.getX(), under.getBottom(), under.getWidth(),
                           juce::jmin(FontMenuPicture::rows, box->getNumItems()) * FontMenuPicture::rowHeight + 4);
            component->addAndMakeVisible(menu);
            failed += writeAppSnapshot(*component, folder, "stickers-font-menu");
            component->removeChildComponent(&menu);
        }
        else
        {
            std::cerr << "stickers-font-menu: the font list is not showing\n";
            ++failed;
        }
        if (auto* box = bubble->getCallOutBox())
            box->dismiss();
        // The font list's pop-up area lies in the main component: the
        // stickers go while it is still there.
        scene.layer->deleteItems();
    }
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration stickerScenes("stickers", writeStickerScenes);
} // namespace
