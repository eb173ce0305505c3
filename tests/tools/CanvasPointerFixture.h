#pragma once

#include <gtest/gtest.h>

#include "tests/tools/ToolFakes.h"

// A fixture with the fake view and host, and one pointer driven through the
// view's routing: a press remembers where it went down for the drags and the
// release.
struct CanvasPointerFixture : testing::Test
{
    void press(float x, float y, juce::ModifierKeys mods = {})
    {
        down = {x, y};
        view.mouseDown(canvasEvent(view, {x, y}, 0.0f, {-1, -1}, 1, mods));
    }
    void drag(float x, float y, juce::ModifierKeys mods = {})
    {
        view.mouseDrag(canvasEvent(view, {x, y}, 0.0f, down, 1, mods));
    }
    void release(float x, float y, juce::ModifierKeys mods = {})
    {
        view.mouseUp(canvasEvent(view, {x, y}, 0.0f, down, 1, mods));
    }

    FakeCanvasView view;
    FakeToolHost host{view};
    juce::Point<float> down;
};
