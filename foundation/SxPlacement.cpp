/*
 * Carries a placement from one coordinate frame to another: between image sizes, between two
 * transforms, and into and out of a nested property set. The constructor, remapBetween and
 * readFromPropertySet assign center, scale and orientation first and update last, while writing
 * works on a temporary copy. The mode is not stored with the values, so reading needs the mode
 * that was used for writing.
 */
#include "foundation/SxPlacement.h"

#include <algorithm>

#include "foundation/SxPropertySet.h"

namespace
{
// The frame that placements stored with the stretch mode are kept in.
const SxStrokePoint storedFrameSize(1000.0f, 1000.0f);
} // namespace

SxPlacement::SxPlacement(const SxStrokePoint& c, const SxStrokePoint& s, double o)
{
    center = c;
    scale = s;
    orientation = o;
    // Virtual dispatch does not reach a derived class during construction, so a subclass with its
    // own update() has to call it from its own constructor.
    SxTransform::update();
}

void SxPlacement::update()
{
    SxTransform::update();
}

void SxPlacement::rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode)
{
    // The sizes arrive by reference and could be this object's own center or scale; the copies
    // keep them fixed while the base class rescales.
    const SxStrokePoint newCopy = newSize;
    const SxStrokePoint oldCopy = oldSize;
    SxTransform::rescale(newCopy, oldCopy, mode);
}

void SxPlacement::remapBetween(SxTransform newFrame, SxTransform oldFrame)
{
    // A frame growing from 200 to 300 in width turns a scale of 50 into 75. The old frame's scale
    // is the divisor and must not be 0.
    scale.x = scale.x * (newFrame.scale.x / oldFrame.scale.x);
    scale.y = scale.y * (newFrame.scale.y / oldFrame.scale.y);
    float x = center.x, y = center.y;
    oldFrame.mapToUnit(x, y);
    newFrame.mapFromUnit(x, y);
    center.x = x;
    center.y = y;
    // With an old frame at 10 and a new one at 40, an orientation of 5 becomes 35.
    orientation = newFrame.orientation - oldFrame.orientation + orientation;
    update();
}

void SxPlacement::writeToPropertySet(SxPropertySet& set, const juce::String& key, const SxStrokePoint& imageSize,
                                     int mode) const
{
    // SxTransform takes the orientation before the scale, the reverse of this class's constructor.
    SxTransform stored(center, orientation, scale);
    if (mode == rescaleStretch)
        stored.rescale(storedFrameSize, imageSize, rescaleStretch);

    SxPropertySet nested;
    nested.setFloatValue("origImageSize.x", imageSize.x);
    nested.setFloatValue("origImageSize.y", imageSize.y);
    nested.setFloatValue("transform.center.x", stored.center.x);
    nested.setFloatValue("transform.center.y", stored.center.y);
    nested.setFloatValue("transform.scale.x", stored.scale.x);
    nested.setFloatValue("transform.scale.y", stored.scale.y);
    nested.setFloatValue("transform.orientation", static_cast<float>(stored.orientation));
    nested.setIntValue("isSelected", isSelected ? 1 : 0);
    set.setPropertySetValue(key, nested);
}

void SxPlacement::readFromPropertySet(const SxPropertySet& set, const juce::String& key,
                                      const SxStrokePoint& imageSize, int mode)
{
    // When nothing is stored under key the set stays empty: the numbers read as 0, isSelected
    // becomes false, and the zero image size leads into the first branch below.
    SxPropertySet nested;
    if (auto xml = set.getXmlValue(key))
        nested.restoreFromXml(*xml);

    SxTransform stored;
    stored.center.x = static_cast<float>(nested.getDoubleValue("transform.center.x", 0.0));
    stored.center.y = static_cast<float>(nested.getDoubleValue("transform.center.y", 0.0));
    stored.scale.x = static_cast<float>(nested.getDoubleValue("transform.scale.x", 0.0));
    stored.scale.y = static_cast<float>(nested.getDoubleValue("transform.scale.y", 0.0));
    stored.orientation = nested.getDoubleValue("transform.orientation", 0.0);
    const float origW = static_cast<float>(nested.getDoubleValue("origImageSize.x", 0.0));
    const float origH = static_cast<float>(nested.getDoubleValue("origImageSize.y", 0.0));
    isSelected = nested.getIntValue("isSelected", 0) != 0;

    if (mode == rescaleStretch || origW == 0.0f || origH == 0.0f)
    {
        // Kept in the 1000 x 1000 frame (or stored without its image size).
        stored.rescale(imageSize, storedFrameSize, mode);
    }
    else
    {
        // Kept in the pixels of the image it was stored with: fitted and
        // centred into the current one.
        const float m = std::min(imageSize.x / origW, imageSize.y / origH);
        // m is the smaller of the two ratios: an image stored at 400 x 200 and read into 800 x 600
        // gives min(2, 3) = 2.
        stored.scale.x = static_cast<float>(static_cast<double>(stored.scale.x) * m);
        stored.scale.y = static_cast<float>(static_cast<double>(stored.scale.y) * m);
        // Half of the space left over goes in front. In the same example the vertical offset is
        // (600 - 200 * 2) / 2 = 100, so a stored y of 50 becomes 100 + 100 = 200.
        const auto place = [m](float size, float orig, float position) {
            const double offset = (static_cast<double>(size) - static_cast<double>(orig * m)) * 0.5;
            return static_cast<float>(offset + static_cast<double>(position * m));
        };
        stored.center.x = place(imageSize.x, origW, stored.center.x);
        stored.center.y = place(imageSize.y, origH, stored.center.y);
    }

    center = stored.center;
    scale = stored.scale;
    orientation = stored.orientation;
    update();
}
