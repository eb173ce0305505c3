#pragma once

#include <vector>

#include <juce_core/juce_core.h>

class Layer;

// The process-wide registry of layer classes: one default-constructed
// prototype per class that stacks may hold, in registration order, and a
// second list for classes that may only be sub-layers. Stacks are rebuilt
// from saved settings by creating layers from it by class name.
//
// The registry is a start-up global: createLayerRegistry builds it and
// destroyLayerRegistry deletes it with every prototype (the layers start-up
// step does both). Registering before it exists builds it, so code that runs
// outside the start-up sequence (tests, tools) works too. Registration happens
// during start-up on one thread; look-ups may come from any thread.
void createLayerRegistry();
void destroyLayerRegistry();
bool layerRegistryExists();

// Takes ownership of the prototype.
void registerLayerPrototype(Layer* prototype);
void registerSubLayerPrototype(Layer* prototype);

// The prototypes, in registration order (owned by the registry).
std::vector<Layer*> getLayerPrototypes();
std::vector<Layer*> getSubLayerPrototypes();

// A new layer (createInstance) of the first prototype whose getClassName
// equals name exactly, searching the layer prototypes, then the sub-layer
// prototypes; null when none matches. The new layer has no manager and no
// callback.
Layer* createLayerByClassName(const juce::String& name);
// The same over the sub-layer prototypes alone.
Layer* createSubLayerByClassName(const juce::String& name);
