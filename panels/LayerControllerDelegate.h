#pragma once

#include <juce_core/juce_core.h>

class Layer;
class LayerStackEditor;

// The main component as the layers panel sees it. The panel reaches the
// shell only through this interface (and the toolkit's SxToolkitHost for
// modal display and the document view's focus); the main component hands it
// to the panel it builds, tests give a fake.
class LayerControllerDelegate
{
public:
    virtual ~LayerControllerDelegate();

    //==== The panel's requests ========================================================================
    // A new layer of the prototype's class, its settings varied at random,
    // given the main component's manager and layer callback, told the
    // working image and dirty. The caller owns it until it is on the stack.
    virtual Layer* createLayerFromPrototype(Layer* prototype) = 0;
    // The Adjust panel shows the layer's controls; null leaves it empty.
    virtual void showLayerControls(Layer* layer) = 0;
    // The type names of the current effect group's layer kinds, in order:
    // the add-layer pop-over's items.
    virtual juce::StringArray listEffectNames() const = 0;
    // Effect index of the current group as a new layer: created, put on the
    // stack above the lowest selected layer (the panel shows its row), asked
    // to render, and the keyboard focus back to the main component. Null
    // when there is no such effect or no image.
    virtual Layer* addEffectLayer(int index) = 0;
    // Asks for a name and saves the selected layers as a layer preset.
    virtual void showLayerPresetSaveDialog() = 0;

    //==== The shell's state and services ==============================================================
    // An image is open (the main component has a working image).
    virtual bool hasWorkingImage() = 0;
    // The document's stack editor: every change of the stack the panel
    // makes goes through it, which records the undo steps and asks for the
    // renders. Null: the panel changes nothing.
    virtual LayerStackEditor* getStackEditor() = 0;
    // The most layers above the base; negative for no limit.
    virtual int getMaxLayerCount() = 0;
    // "Save Layers as Defaults" is offered.
    virtual bool supportsStartupDefaults() = 0;
    // Stores the stack as the layers every new photo starts with.
    virtual void defineCurrentSettingsAsDefaults() = 0;
    // Asks "Reset Layers?"; on OK the image is set up again with the
    // start-up layers (the undo history starts over) and the panel updated.
    virtual void askToResetLayers() = 0;
};
