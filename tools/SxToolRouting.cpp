/*
 * Carries pointer events, paint calls and keys to the one current tool, and changes which tool
 * that is. The router updates its held list before passing an event on, so a tool that counts
 * pointers finds the new one during a press and no longer finds the lifted one during a release.
 * The selection switches tools in a fixed order: old tool off, pointer cleared, new tool set, new
 * tool on. The space-bar pan goes through that same switch.
 */
#include "tools/SxToolRouting.h"


#include "tools/SxCanvasView.h"
#include "tools/SxTool.h"
#include "widgets/GenericAppDocumentMouseInterceptCallback.h"

//==== The view's share ===========================================================

SxTool* SxCanvasToolRouter::receivingTool()
{
    // Reads null once the tool has been deleted, so a late event finds no receiver.
    auto* tool = currentTool.getComponent();
    if (tool == nullptr || !tool->isActive() || view.getImageWidth() <= 0 || view.getImageHeight() <= 0)
        return nullptr;
    tool->canvasView = &view;
    return tool;
}

void SxCanvasToolRouter::mouseDown(const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->mouseDown(e);
    held.push_back(e);
    if (auto* tool = receivingTool())
        tool->canvasMouseDown(e);
}

void SxCanvasToolRouter::mouseDrag(const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->mouseDrag(e);
    // Events cannot be assigned: the list is built again.
    std::vector<juce::MouseEvent> next;
    next.reserve(held.size());
    // The order of the list is kept: with sources 0 and 1 held, a drag of 1 replaces only the
    // second entry.
    for (const auto& event : held)
        next.push_back(event.source.getIndex() == e.source.getIndex() ? e : event);
    held.swap(next);
    if (auto* tool = receivingTool())
        tool->canvasMouseDrag(e);
}

void SxCanvasToolRouter::mouseUp(const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->mouseUp(e);
    if (held.size() < 2)
    {
        // The list can be empty here, for example when an intercept took the press and was removed
        // before the release.
        if (!held.empty())
            held.pop_back();
    }
    else
    {
        std::vector<juce::MouseEvent> next;
        for (const auto& event : held)
            if (event.source.getIndex() != e.source.getIndex())
                next.push_back(event);
        held.swap(next);
    }
    if (auto* tool = receivingTool())
        tool->canvasMouseUp(e);
}

void SxCanvasToolRouter::mouseMove(const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->mouseMove(e);
    if (auto* tool = receivingTool())
        tool->canvasMouseMove(e);
}

void SxCanvasToolRouter::mouseEnter(const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->mouseEnter(e);
    if (auto* tool = receivingTool())
        tool->canvasMouseEnter(e);
}

void SxCanvasToolRouter::mouseExit(const juce::MouseEvent& e)
{
    if (mouseInterceptCallback != nullptr)
        return mouseInterceptCallback->mouseExit(e);
    if (auto* tool = receivingTool())
        tool->canvasMouseExit(e);
}

void SxCanvasToolRouter::paintUnderlay(juce::Graphics& g, bool fullRenderRunning)
{
    if (auto* tool = receivingTool(); tool != nullptr && !fullRenderRunning)
        tool->paintCanvasUnderlay(g);
}

void SxCanvasToolRouter::paintOverlay(juce::Graphics& g, const SxFloatRect& imageArea, bool fullRenderRunning)
{
    if (auto* tool = receivingTool(); tool != nullptr && !fullRenderRunning)
        tool->paintCanvasOverlay(g, imageArea);
}

void SxCanvasToolRouter::zoomChanged()
{
    view.repaintView();
    // Unlike the pointer events, this does not ask whether the tool is active.
    if (auto* tool = currentTool.getComponent())
        tool->updateCursorImage();
}

//==== The main component's share ====================================================

SxTool* SxToolSelection::getActiveTool() const
{
    return view != nullptr ? view->getCurrentTool() : toolWithoutView.getComponent();
}

void SxToolSelection::setActiveTool(SxTool* tool)
{
    auto* old = getActiveTool();
    if (tool == old)
        return;
    if (allowsToolChange && !allowsToolChange(tool))
        return;
    // Switched off before the new tool is switched on, so that a strip listening to both empties
    // its option panel first and then fills it for the new tool.
    if (old != nullptr)
        old->setActive(false);
    // Needed even after setActive(false), which leaves the view's pointer alone when the old tool
    // was not active.
    forgetActiveTool();
    if (tool == nullptr)
    {
        if (view != nullptr)
            view->setViewMouseCursor(juce::MouseCursor::NormalCursor);
    }
    else
    {
        tool->canvasView = view;
        if (view != nullptr)
            view->setCurrentTool(tool);
        else
            toolWithoutView = tool;
        // Last, so that listeners called from here already find this tool current; a nested
        // setActiveTool for the same tool then returns at once.
        tool->setActive(true);
    }
    if (view != nullptr)
        view->repaintView();
}

void SxToolSelection::forgetActiveTool()
{
    toolWithoutView = nullptr;
    if (view != nullptr)
        view->setCurrentTool(nullptr);
}

bool SxToolSelection::keyPressed(const juce::KeyPress& key, const SxToolKeyContext& context)
{
    if (!context.imageShown || context.modalUp)
        return false;
    // Taken without any action, before the layer can see it: the pan itself starts in
    // keyStateChanged.
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
        return true;
    if (context.layerTakesKey && context.layerTakesKey())
        return true;
    auto* tool = getActiveTool();
    if (tool != nullptr && tool->isActive() && !context.renderInProgress)
        return tool->canvasKeyPressed(key);
    return false;
}

bool SxToolSelection::keyStateChanged(bool isKeyDown, const SxToolKeyContext& context)
{
    if (context.modalUp)
        return false;
    if (!context.imageShown)
        return true;
    if (context.spaceDown && !context.textEditorFocused)
    {
        // Key state changes can repeat while space is held. Without the isActive test, the second
        // one would store the pan tool as the tool to go back to.
        if (panTool != nullptr && !panTool->isActive())
        {
            toolBeforeTemporaryPan = getActiveTool();
            setActiveTool(panTool);
            temporaryPanActive = true;
        }
        return true;
    }
    // Reached when space is released, and also when a text editor gets the focus during the pan,
    // as the branch above then no longer applies.
    if (temporaryPanActive && toolBeforeTemporaryPan.getComponent() != nullptr)
    {
        setActiveTool(toolBeforeTemporaryPan.getComponent());
        toolBeforeTemporaryPan = nullptr;
        temporaryPanActive = false;
        return true;
    }
    if (context.layerTakesKey && context.layerTakesKey())
        return true;
    auto* tool = getActiveTool();
    // The tool's answer is dropped: the change counts as taken either way.
    if (tool != nullptr && tool->isActive() && !context.renderInProgress)
        tool->canvasKeyStateChanged(isKeyDown);
    return true;
}
