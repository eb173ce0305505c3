#pragma once

#include <string>
#include <vector>

#include "foundation/SxSegment.h"
#include "tests/tools/CanvasPointerFixture.h"

// The segment and crease tools' fixture: a 1000 x 800 image at zoom 1, a
// client recording its calls as text ("selected 1", "changed 0"), and clicks.
struct SegmentEditingFixture : CanvasPointerFixture
{
    SegmentEditingFixture()
    {
        view.imageWidth = 1000;
        view.imageHeight = 800;
    }
    // Makes the tool current and forgets what activation reported.
    void activate(SxTool& tool)
    {
        host.setActiveTool(&tool);
        calls.clear();
    }
    void click(float x, float y)
    {
        press(x, y);
        release(x, y);
    }
    void addSegment(float x1, float y1, float x2, float y2)
    {
        segments.emplace_back(SxStrokePoint(x1, y1), SxStrokePoint(x2, y2));
        segments.back().update();
    }
    const SxSegment& segment(int i) const { return segments[(size_t)i]; }

    std::vector<SxSegment> segments;
    std::vector<std::string> calls;
};
