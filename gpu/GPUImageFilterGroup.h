#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "gpu/GPUImageOutput.h"

// Several filters presented as one node of a filter graph: the group's
// sources feed its entry filters, and its targets hang off its exit filter,
// which is also what the read-backs read.
//
// A subclass builds the members in its own set-up: it creates each one,
// registers it with addFilter (the group owns it from then on), appends the
// members that receive the group's input to entryFilters, links members with
// addTarget, and sets exitFilter (and ignoredEntryFilter where an entry
// member gets its frame from another member instead).
//
// cleanUp cleans up and deletes every member; the caller deletes only the
// group, after its cleanUp. A group needs its exit filter before it is
// connected or read: without one, adding a target and reading back fail
// (logged) instead of reaching a filter that is not there.
class GPUImageFilterGroup : public GPUImageOutput
{
public:
    GPUImageFilterGroup() = default;
    ~GPUImageFilterGroup() override = default;

    //==== As a target: forwarded to the entry filters ==========================
    // newFrameReady on every entry filter in order except ignoredEntryFilter.
    void newFrameReady() override;
    void setInputTexture(GLuint texture, int textureIndex) override;
    // The first entry filter's answer; 0 without entry filters.
    int nextTextureIndex() override;
    void setInputSize(SxStrokePoint size, int textureIndex) override;
    void setInputRotation(int rotationMode, int textureIndex) override;
    void setInputFrameValid(bool valid, int textureIndex) override;
    SxStrokePoint getMaximumOutputSize() override { return zeroSize(); }
    void endProcessing() override;

    //==== As a source: forwarded to the exit filter ===========================
    void addTargetAtIndex(GPUImageInput* target, int textureIndex) override;
    void addTarget(GPUImageInput* target) override;
    void removeTarget(GPUImageInput* target) override;
    void removeAllTargets() override;
    std::uint8_t* readPixelsToNewBuffer(int& rowStride) override;
    void freeReadPixelsBuffer() override;
    bool readPixelsIntoImage(SxImageRgbaBytes* image) override;

    // Forwarded to every member.
    void forceInputSize(SxStrokePoint size) override;
    void forceMaximumOutputSize(SxStrokePoint size) override {}

    // disposeFilters, then forgets the exit and ignored entry filters and
    // deletes the group's own texture. A second cleanUp does nothing.
    void cleanUp() override;

    // Cleans up and deletes every member and empties the member and entry
    // lists (the exit and ignored entry filters are left for cleanUp).
    virtual void disposeFilters();
    // The exit filter's ignored target; nothing without an exit filter.
    virtual void setExitIgnoredTarget(GPUImageInput* target);

    void addFilter(GPUImageOutput* filter);
    // The member at that place; null out of range.
    GPUImageOutput* filterAtIndex(int index) const;

    const std::vector<GPUImageOutput*>& getFilters() const noexcept { return filters; }
    const std::vector<GPUImageInput*>& getEntryFilters() const noexcept { return entryFilters; }
    GPUImageOutput* getExitFilter() const noexcept { return exitFilter; }
    GPUImageInput* getIgnoredEntryFilter() const noexcept { return ignoredEntryFilter; }

    // A name for the programs of members whose texts vary (set by the passes
    // that want such programs cached); empty by default.
    juce::String groupName;

protected:
    std::vector<GPUImageOutput*> filters;
    std::vector<GPUImageInput*> entryFilters;
    GPUImageOutput* exitFilter = nullptr;
    GPUImageInput* ignoredEntryFilter = nullptr; // compared, never dereferenced

private:
    // False (logged) without an exit filter.
    bool hasExitFilter(const char* operation) const;
};
