/*
 * Keeps the prototypes of layers and sub-layers in one heap object and clones new layers from them
 * by class name. Each free function declared in the header holds registryLock while it touches
 * that object, and the helpers in the unnamed namespace rely on their caller holding it. Creating
 * or registering builds the object on demand; look-ups never do, and answer with an empty list or
 * null instead.
 */
#include "layers/LayerRegistry.h"

#include <memory>
#include <mutex>

#include "layers/Layer.h"
#include "layers/LayerManager.h"

namespace
{
struct Registry
{
    std::vector<std::unique_ptr<Layer>> layerPrototypes;
    std::vector<std::unique_ptr<Layer>> subLayerPrototypes;
};

// Plain zero-initialised state: no static initialiser builds anything here.
std::mutex registryLock;
Registry* registry = nullptr;

// The caller must hold registryLock: two threads passing the null test together would each build a
// registry, and one would be lost with its prototypes.
Registry& getOrCreate()
{
    if (registry == nullptr)
        registry = new Registry();
    return *registry;
}

// The first match in registration order wins, so a later prototype with the same class name is
// never reached. createInstance runs under registryLock, which is not recursive, so it must not
// call back into the registry.
Layer* createFrom(const std::vector<std::unique_ptr<Layer>>& prototypes, const juce::String& name)
{
    for (const auto& prototype : prototypes)
        if (prototype->getClassName() == name)
            return prototype->createInstance();
    return nullptr;
}

// The vector is the caller's own copy, but the pointers in it dangle once destroyLayerRegistry has
// run.
std::vector<Layer*> listOf(const std::vector<std::unique_ptr<Layer>>& prototypes)
{
    std::vector<Layer*> list;
    for (const auto& prototype : prototypes)
        list.push_back(prototype.get());
    return list;
}
} // namespace

void createLayerRegistry()
{
    const std::lock_guard<std::mutex> guard(registryLock);
    getOrCreate();
}

void destroyLayerRegistry()
{
    Registry* old = nullptr;
    {
        // Only the detaching happens under the lock. The prototypes are deleted after it is
        // released, so a destructor that asks the registry something finds it empty rather than
        // locking the mutex twice.
        const std::lock_guard<std::mutex> guard(registryLock);
        old = registry;
        registry = nullptr;
    }
    delete old;
}

bool layerRegistryExists()
{
    const std::lock_guard<std::mutex> guard(registryLock);
    return registry != nullptr;
}

void registerLayerPrototype(Layer* prototype)
{
    const std::lock_guard<std::mutex> guard(registryLock);
    getOrCreate().layerPrototypes.emplace_back(prototype);
}

void registerSubLayerPrototype(Layer* prototype)
{
    const std::lock_guard<std::mutex> guard(registryLock);
    getOrCreate().subLayerPrototypes.emplace_back(prototype);
}

std::vector<Layer*> getLayerPrototypes()
{
    const std::lock_guard<std::mutex> guard(registryLock);
    return registry != nullptr ? listOf(registry->layerPrototypes) : std::vector<Layer*>();
}

std::vector<Layer*> getSubLayerPrototypes()
{
    const std::lock_guard<std::mutex> guard(registryLock);
    return registry != nullptr ? listOf(registry->subLayerPrototypes) : std::vector<Layer*>();
}

Layer* createLayerByClassName(const juce::String& name)
{
    const std::lock_guard<std::mutex> guard(registryLock);
    if (registry == nullptr)
        return nullptr;
    // A name present in both lists yields the layer prototype's instance.
    if (Layer* layer = createFrom(registry->layerPrototypes, name))
        return layer;
    return createFrom(registry->subLayerPrototypes, name);
}

Layer* createSubLayerByClassName(const juce::String& name)
{
    const std::lock_guard<std::mutex> guard(registryLock);
    return registry != nullptr ? createFrom(registry->subLayerPrototypes, name) : nullptr;
}

//==== The manager's forwarding operations ==============================================

void LayerManager::registerLayerPrototype(Layer* prototype)
{
    ::registerLayerPrototype(prototype);
}

// The leading :: selects the free function; without it the name would resolve to this member and
// recurse without end.
void LayerManager::registerSubLayerPrototype(Layer* prototype)
{
    ::registerSubLayerPrototype(prototype);
}

Layer* LayerManager::createLayerByClassName(const juce::String& name)
{
    return ::createLayerByClassName(name);
}

Layer* LayerManager::createSubLayerByClassName(const juce::String& name)
{
    return ::createSubLayerByClassName(name);
}
