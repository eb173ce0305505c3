#pragma once

#include <vector>

#include "widgets/SxComponent.h"
#include "widgets/SxToolCallback.h"
#include "widgets/SxToolkitCallbacks.h"

class SxImageComponent;
class SxTool;
class SxToolHost;

// The strip of tool buttons under the top bar: the application-wide tools
// (the pan tool), the tools of the one selected layer, a thin divider, and
// right of it the option panel of the current tool. It keeps a current tool
// of its own, chooses the tool made current when a layer is shown, and swaps
// the option panel as tools are activated and deactivated.
//
// The strip owns only its divider, option holder and cover: the main
// component owns the pan tool and the layers theirs, and each tool owns its
// option panel. Destroyed with tools shown, it gives them back untouched.
class SxToolTabController : public SxComponent,
                            public SxToolCallback,
                            public SxControlChangedCallback,
                            public SxMainTabControllerCallback
{
public:
    // The tools come from host (the installed SxToolHost when null).
    explicit SxToolTabController(SxToolHost* host = nullptr);
    ~SxToolTabController() override;

    // Lays the strip out again (see the .cpp for the steps); the main
    // component calls it with true, true after a layer built its controls,
    // with no tool active.
    virtual void rebuildToolRow(bool showToolsOfLayer, bool showOptions);
    // Does nothing.
    virtual void setToolsAvailable(bool available) {}
    void toolActivated(SxTool* tool, bool active) override;
    // Disabled, a cover ("blockingComponent") lies over the whole strip.
    void setEnabled(bool enabled);

    SxComponent* blockingCover = nullptr;
    // "toolInsideUIComponent": holds the current tool's option panel.
    SxComponent* optionsHolder = nullptr;
    SxImageComponent* divider = nullptr;
    juce::Component::SafePointer<SxTool> currentTool;

private:
    SxToolHost* getHost() const;
    // Takes the tools and option panels out without deleting them and deletes
    // the divider and the holder.
    void clearRow();

    SxToolHost* host;
    std::vector<juce::Component::SafePointer<SxTool>> shownTools;
};

// Fits a tool's option row into width pixels from its left edge. Laid out for
// a wide window, the row keeps its own layout while it fits; otherwise its
// sliders give up width in equal shares, down to minimumSliderWidth each,
// the controls right of a shrunk slider move left by what it gave, and a
// control that still ends beyond width is hidden until the row has room
// again. Controls placed against the row's own edges ("parent." in their
// bounds expression) and controls their owner hid are left alone. Called
// again with more room, it puts every control back where it was laid out.
void fitToolOptionRow(juce::Component& row, int width, int minimumSliderWidth = 80);

// An older panel for the options of one or two tools: a caption over a
// divider picture holding the tools. No screen builds it. The tools are not
// owned.
class SxToolHoldingComponent : public SxComponent
{
public:
    // With a null first tool only the name is set.
    SxToolHoldingComponent(const juce::String& name, const juce::String& caption, SxTool* first, SxTool* second);
    ~SxToolHoldingComponent() override;

    void update() override {}
    // Does nothing.
    virtual void refreshTools() {}

    std::vector<SxTool*> tools;
    SxImageComponent* dividerImage = nullptr;
};
