#pragma once

#include <juce_core/juce_core.h>

#include "foundation/SxTransform.h"

class SxPropertySet;

// A transform that the placement tools can select: the geometry of what a
// user places on the canvas, kept by its layer and saved in property sets so
// that it stays in proportion when the document's image size changes.
class SxPlacement : public SxTransform
{
public:
    // Updated at once; not selected.
    SxPlacement(const SxStrokePoint& center, const SxStrokePoint& scale, double orientation = 0.0);
    SxPlacement(const SxPlacement&) = default;
    SxPlacement& operator=(const SxPlacement&) = default;
    ~SxPlacement() override = default;

    void update() override;
    void rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode) override;
    // Carries the placement from oldFrame into newFrame: the scale by the ratio
    // of the frame sizes, the center through the frames' unit squares, the
    // orientation by the frames' turn. Ends with update().
    virtual void remapBetween(SxTransform newFrame, SxTransform oldFrame);
    // Stores the placement under key as a nested set. With mode 1 center and
    // scale are kept in a 1000 x 1000 frame, otherwise in image pixels.
    virtual void writeToPropertySet(SxPropertySet& set, const juce::String& key, const SxStrokePoint& imageSize,
                                    int mode) const;
    // Reads a placement written by writeToPropertySet into an image of
    // imageSize. Missing values read as 0. Ends with update().
    virtual void readFromPropertySet(const SxPropertySet& set, const juce::String& key,
                                     const SxStrokePoint& imageSize, int mode);

    bool isSelected = false;
};
