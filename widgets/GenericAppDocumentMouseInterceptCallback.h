#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Takes every pointer event of the document view while it is installed
// (SxToolkitHost::setMouseInterceptCallback), in place of the current canvas
// tool: the colour chip picks colours from the canvas through it. All six do
// nothing by default. The view never deletes through this interface.
class GenericAppDocumentMouseInterceptCallback
{
  public:
    virtual void mouseUp(const juce::MouseEvent&) {}
    virtual void mouseMove(const juce::MouseEvent&) {}
    virtual void mouseDown(const juce::MouseEvent&) {}
    virtual void mouseDrag(const juce::MouseEvent&) {}
    virtual void mouseEnter(const juce::MouseEvent&) {}
    virtual void mouseExit(const juce::MouseEvent&) {}

  protected:
    ~GenericAppDocumentMouseInterceptCallback() = default;
};
