#pragma once

// A layer that owns sticker items and draws them: the render copies the
// layer's input and paints each item's display image over it, rotated and
// scaled to its placement, in list order. As the owner of the sticker tools
// it records what they report. Tests host it on a LayerManager or alone; the
// snapshot scenes on the main component.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "extras/tools/SxFunItem.h"
#include "extras/tools/SxFunStuffPlacementToolCallback.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "layers/LayerRenderParams.h"

// Draws item's display image into g at its placement; scale maps the items'
// image pixels to g's pixels.
inline void drawStickerItem(juce::Graphics& g, const SxFunItem& item, float scale)
{
    const SxImageRgbaBytes* picture = item.getDisplayImage();
    if (picture == nullptr || picture->getWidth() <= 0 || picture->getHeight() <= 0)
        return;
    const juce::Image shown = picture->toImage();
    const float w = (float)picture->getWidth(), h = (float)picture->getHeight();
    // Unit picture -> placement size, centred on the origin, turned, moved to
    // the centre. Orientation turns as SxTransform does (y down).
    const auto transform = juce::AffineTransform::translation(-w * 0.5f, -h * 0.5f)
                               .scaled(item.scale.x / w, item.scale.y / h)
                               .rotated((float)-item.orientation)
                               .translated(item.center.x, item.center.y)
                               .scaled(scale);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(shown, transform, false);
}

class StickerHostLayer : public Layer, public SxFunStuffPlacementToolCallback
{
public:
    explicit StickerHostLayer(LayerCallback* host = nullptr)
    {
        callback = host;
        rerenderWhenLowerLayersChange = true;
    }
    ~StickerHostLayer() override { deleteItems(); }

    void deleteItems()
    {
        for (auto* item : items)
            delete item;
        items.clear();
    }

    juce::String getClassName() const override { return "StickerHostLayer"; }
    Layer* createInstance() const override { return nullptr; }

    // Takes ownership; returns the item.
    template <class Item>
    Item* addItem(Item* item)
    {
        items.push_back(item);
        return item;
    }

    void process(LayerRenderParams* params) override
    {
        Layer::process(params);
        if (outputImage == nullptr || params->inputImage == nullptr)
            return;
        outputImage->copyPixelsFrom(params->inputImage);
        if (items.empty())
            return;
        juce::Image canvas = outputImage->toImage();
        {
            juce::Graphics g(canvas);
            const float scale = itemFrameWidth > 0 ? (float)outputImage->getWidth() / (float)itemFrameWidth : 1.0f;
            for (auto* item : items)
                drawStickerItem(g, *item, scale);
        }
        const SxImageRgbaBytes drawn(canvas);
        canvas = {};
        outputImage->copyPixelsFrom(&drawn);
    }

    //==== SxFunStuffPlacementToolCallback ===================================
    void placementChanged(SxTool*, SxFunItem* item, SxPlacement previous, SxFloatRect dirty, bool committed) override
    {
        changes.push_back({item, previous, dirty, committed});
        calls.push_back(committed ? "commit" : "step");
    }
    std::vector<SxFunItem*>& getItems(SxTool*) override { return items; }
    void closeRequested(SxFunItem* item) override
    {
        calls.push_back("close");
        if (deletesOnClose)
        {
            items.erase(std::remove(items.begin(), items.end(), item), items.end());
            delete item;
        }
    }
    void selectionChanged(SxTool*, SxFunItem* item) override
    {
        selections.push_back(item);
        calls.push_back("selection");
    }
    void resetRequested(SxFunItem*) override { calls.push_back("reset"); }
    bool shouldRenderWhileEditing() override { return renderWhileEditing; }
    void paintOverlay(SxTool*, juce::Graphics&, SxCanvasView*) override { ++overlays; }

    struct Change
    {
        SxFunItem* item;
        SxPlacement previous;
        SxFloatRect dirty;
        bool committed;
    };

    // Owned, drawn first to last.
    std::vector<SxFunItem*> items;
    // Width of the image the items are placed in; 0: the render's own.
    int itemFrameWidth = 0;
    bool deletesOnClose = true;
    bool renderWhileEditing = true;
    std::vector<Change> changes;
    std::vector<SxFunItem*> selections;
    std::vector<std::string> calls;
    int overlays = 0;
};
