#pragma once

// The layer sticker tool over a stack of sticker host layers behind the
// layers panel and its adapter: what a layered document would set up, for
// the tests and the benchmark.
#include "extras/tools/SxLayerFunStuffPlacementTool.h"
#include "tests/extras/tools/StickerHostLayer.h"
#include "tests/panels/LayersPanelFixture.h"
#include "tests/support/LayerPanelAdapter.h"

// A plain sticker of w x h image pixels centred on (cx, cy), no picture.
inline SxFunItem* plainSticker(float cx, float cy, float w, float h, double orientation = 0.0)
{
    auto* item = new SxFunItem();
    item->center = {cx, cy};
    item->scale = {w, h};
    item->orientation = orientation;
    item->update();
    return item;
}

struct LayerStickerStack
{
    LayerStickerStack()
    {
        panelStack.panel.update();
        adapter.delegate = &tool;
        tool.layerManager = &panelStack.stack.manager;
        tool.layerController = &adapter;
    }

    // A sticker host layer on top of the stack holding the given stickers;
    // the panel's rows are rebuilt.
    StickerHostLayer* addLayer(std::initializer_list<SxFunItem*> stickers)
    {
        auto* layer = new StickerHostLayer();
        for (auto* item : stickers)
            layer->addItem(item);
        panelStack.stack.manager.addLayer(layer);
        panelStack.panel.update();
        return layer;
    }

    LayersPanelFixture panelStack;
    LayerPanelAdapter adapter{panelStack.panel};
    SxLayerFunStuffPlacementTool tool{"stickers", {}, {}, {}};
};
