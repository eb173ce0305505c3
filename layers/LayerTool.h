#pragma once

// What the layers need of a canvas tool. The tool framework's SxTool
// implements it; a layer owns the tools of its tool row and deletes them
// through this interface.
class LayerTool
{
public:
    virtual ~LayerTool() = default;

    // Whether the tool is the document's active tool.
    virtual bool isActive() const = 0;
};
