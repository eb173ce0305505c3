#pragma once

// The canvas tools are defined above the toolkit; the toolkit only passes
// them on and never looks inside one.
class SxTool;

// Tells the tool strip and the tab page (not the effect that owns the tool)
// that a tool was activated or deactivated. Owners never delete through it.
class SxToolCallback
{
public:
    // Never called by a tool.
    virtual void hook() {}
    virtual void toolActivated(SxTool* tool, bool active) {}

protected:
    ~SxToolCallback() = default;
};
