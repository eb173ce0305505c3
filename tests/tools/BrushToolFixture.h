#pragma once

// A brush tool of the given kind over a 400 x 300 image in the fake document
// view, made current, with its client; presses, drags and releases at view
// points (a drag and a release keep the press's point as the down point).
#include <gtest/gtest.h>

#include "tests/tools/ToolFakes.h"

template <typename Tool, typename Client>
struct BrushToolFixture : testing::Test
{
    explicit BrushToolFixture(const char* toolName) : tool(toolName, {}, {}, {}, false)
    {
        view.imageWidth = 400;
        view.imageHeight = 300;
        tool.client = &client;
        host.setActiveTool(&tool);
    }
    void press(float x, float y, float pressure = 0.0f)
    {
        down = {x, y};
        view.mouseDown(canvasEvent(view, {x, y}, pressure));
    }
    void drag(float x, float y, float pressure = 0.0f) { view.mouseDrag(canvasEvent(view, {x, y}, pressure, down)); }
    void release(float x, float y) { view.mouseUp(canvasEvent(view, {x, y}, 0.0f, down)); }

    FakeCanvasView view;
    FakeToolHost host{view};
    Tool tool;
    Client client;
    juce::Point<float> down;
};
