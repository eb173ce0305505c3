#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxDetailEllipse.h"

class SxImageButton;
class SxPropertySet;
class SxRoundRectangleButton;

// What the layers with detail ellipses share: the stored form, the new
// ellipse and the ellipse tool's option row.

// Stored in a 1000 x 1000 frame, so the ellipses follow the image whatever
// its size when read back: the first under "ellipseXValue",
// "ellipseYValue", "ellipseRadiusXValue", "ellipseRadiusYValue" and
// "mOrientation", "numberEllipses", then ellipse k under the same keys with
// k appended. Nothing is written for no ellipses. A working size that is not
// usable (not positive and finite) stores the ellipses as they are.
void saveDetailEllipses(SxPropertySet& set, const std::vector<SxDetailEllipse>& ellipses,
                        const SxStrokePoint& workingSize);
// What saveDetailEllipses wrote, carried to the working size, transforms
// updated, each with the given feather; the first selected. The first is
// kept when both radii are non-zero; the count reads only the entries
// present (stopping at the first missing index). An ellipse whose centre,
// radii or orientation is not finite is dropped.
std::vector<SxDetailEllipse> loadDetailEllipses(const SxPropertySet& set, const SxStrokePoint& workingSize,
                                                double feather);

// A new ellipse over the middle of a W x H image: centre (W / 2, H / 2) and
// radii (W / 5, H / 5) in whole pixels, feather 0.4, selected; level
// (orientation 0) or turned by a random angle of -0.1 .. 0.1 radians.
SxDetailEllipse makeDefaultEllipse(const SxStrokePoint& workingSize, bool level);

// The "Add Detail:" and "Delete Detail:" captions and the add and remove
// buttons ("addEllipseTool", "removeEllipseTool") of the ellipse tool's
// option row, top pixels down, reporting to listener.
struct EllipseRowButtons
{
    SxImageButton* add;
    SxImageButton* remove;
};
EllipseRowButtons addEllipseRowButtons(juce::Component& options, int top, const juce::String& removeTooltip,
                                       juce::Button::Listener* listener);
// The row's cyan "Apply" button at (412, 6), 75 x 18.
SxRoundRectangleButton* addEllipseApplyButton(juce::Component& options, const juce::String& name,
                                              juce::Button::Listener* listener);
