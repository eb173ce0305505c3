/*
 * Presents a set of linked filters as one node by splitting calls between its two ends. Calls that
 * reach the group as a target go to the entry filters, calls made on it as a source go to the exit
 * filter, and frames travel in between over the links the members hold themselves. Ownership runs
 * through the filters list alone; the entry and exit pointers only refer to members and are
 * dropped when disposeFilters deletes them.
 */
#include "gpu/GPUImageFilterGroup.h"

#include "gpu/GPULog.h"

void GPUImageFilterGroup::newFrameReady()
{
    // Only this call skips the ignored entry filter. It still gets texture, size, rotation and
    // validity from the other forwards, so it is prepared when another member notifies it;
    // notifying it here too would make it run twice for one frame.
    for (auto* entry : entryFilters)
        if (entry != ignoredEntryFilter)
            entry->newFrameReady();
}

void GPUImageFilterGroup::setInputTexture(GLuint texture, int textureIndex)
{
    for (auto* entry : entryFilters)
        entry->setInputTexture(texture, textureIndex);
}

int GPUImageFilterGroup::nextTextureIndex()
{
    return entryFilters.empty() ? 0 : entryFilters.front()->nextTextureIndex();
}

void GPUImageFilterGroup::setInputSize(SxStrokePoint size, int textureIndex)
{
    for (auto* entry : entryFilters)
        entry->setInputSize(size, textureIndex);
}

void GPUImageFilterGroup::setInputRotation(int rotationMode, int textureIndex)
{
    for (auto* entry : entryFilters)
        entry->setInputRotation(rotationMode, textureIndex);
}

void GPUImageFilterGroup::setInputFrameValid(bool valid, int textureIndex)
{
    for (auto* entry : entryFilters)
        entry->setInputFrameValid(valid, textureIndex);
}

void GPUImageFilterGroup::endProcessing()
{
    for (auto* entry : entryFilters)
        entry->endProcessing();
}

bool GPUImageFilterGroup::hasExitFilter(const char* operation) const
{
    // The operation text completes the log line, as in "GPUImageFilterGroup: read back without an
    // exit filter".
    if (exitFilter != nullptr)
        return true;
    logGpuFailure(juce::String("GPUImageFilterGroup: ") + operation + " without an exit filter");
    return false;
}

void GPUImageFilterGroup::addTargetAtIndex(GPUImageInput* target, int textureIndex)
{
    if (hasExitFilter("a target added"))
        exitFilter->addTargetAtIndex(target, textureIndex);
}

void GPUImageFilterGroup::addTarget(GPUImageInput* target)
{
    if (hasExitFilter("a target added"))
        exitFilter->addTarget(target);
}

void GPUImageFilterGroup::removeTarget(GPUImageInput* target)
{
    if (exitFilter != nullptr)
        exitFilter->removeTarget(target);
}

void GPUImageFilterGroup::removeAllTargets()
{
    if (exitFilter != nullptr)
        exitFilter->removeAllTargets();
}

std::uint8_t* GPUImageFilterGroup::readPixelsToNewBuffer(int& rowStride)
{
    // Set before the check, so a null result comes with a stride of 0 and not the caller's old
    // value.
    rowStride = 0;
    return hasExitFilter("read back") ? exitFilter->readPixelsToNewBuffer(rowStride) : nullptr;
}

void GPUImageFilterGroup::freeReadPixelsBuffer()
{
    if (exitFilter != nullptr)
        exitFilter->freeReadPixelsBuffer();
}

bool GPUImageFilterGroup::readPixelsIntoImage(SxImageRgbaBytes* image)
{
    return hasExitFilter("read back") && exitFilter->readPixelsIntoImage(image);
}

void GPUImageFilterGroup::forceInputSize(SxStrokePoint size)
{
    // Walks the owned members, not just the entry filters, so inner filters take the forced size
    // too.
    for (auto* filter : filters)
        filter->forceInputSize(size);
}

void GPUImageFilterGroup::cleanUp()
{
    disposeFilters();
    exitFilter = nullptr;
    ignoredEntryFilter = nullptr;
    filters.clear();
    entryFilters.clear();
    removeAllTargets();
    deleteOutputTexture();
}

void GPUImageFilterGroup::disposeFilters()
{
    // All links and textures go before the first delete, so no member still lists another one that
    // has already been freed. removeTarget would not do here: the base version deletes the target,
    // which the loop below deletes as well.
    for (auto* filter : filters)
    {
        filter->removeAllTargets();
        filter->deleteOutputTexture();
    }
    // Forwards to the exit filter, so it has to run while that filter is still alive.
    removeAllTargets();
    deleteOutputTexture();
    for (auto* filter : filters)
    {
        filter->cleanUp();
        delete filter;
    }
    filters.clear();
    entryFilters.clear();
    // The exit and ignored entry filters were members: nothing may reach them now.
    exitFilter = nullptr;
    ignoredEntryFilter = nullptr;
}

void GPUImageFilterGroup::setExitIgnoredTarget(GPUImageInput* target)
{
    if (exitFilter != nullptr)
        exitFilter->setIgnoredTarget(target);
}

void GPUImageFilterGroup::addFilter(GPUImageOutput* filter)
{
    // Register a member once only: disposeFilters deletes every entry of the list, so a duplicate
    // would be deleted twice.
    if (filter != nullptr)
        filters.push_back(filter);
}

GPUImageOutput* GPUImageFilterGroup::filterAtIndex(int index) const
{
    // Places follow the order of the addFilter calls; with three members 0 to 2 are valid, and -1
    // or 3 gives null.
    if (index < 0 || index >= static_cast<int>(filters.size()))
        return nullptr;
    return filters[static_cast<size_t>(index)];
}
