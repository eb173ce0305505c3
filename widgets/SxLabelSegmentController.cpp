/*
 * Shows a caption with a segment bar and ties the selected index to an int that belongs to the
 * caller. A change in the bar arrives in segmentChanged, is written through value and then
 * reported to callback; update carries the int back to the bar. The segment texts travel as one
 * comma-separated string.
 */
#include "widgets/SxLabelSegmentController.h"

SxLabelSegmentController::SxLabelSegmentController(const juce::String& name, const juce::String& labelText, int* value,
                                                   bool labelInline, bool compact)
    : SxComponent(name), labelInline(labelInline), value(value)
{
    label = new SxLabel("SxLabelSegmentControllerLabel", labelText);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setBounds(0, 0, 190, 20);
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);

    segmentController = new SegmentController(true);
    segmentController->setName("presetSegmentController");
    segmentController->setComponentID("presetSegmentController");
    addAndMakeVisible(segmentController);
    const juce::String barHeight = compact ? "22" : "27";
    sxSetBounds(*segmentController, "8, 20, left + parent.width - 8, top + " + barHeight);
    segmentController->callback = this;

    // Replaces the bounds set above. With a caption 60 wide the bar starts at x 65 and ends at the
    // parent's right edge, since 65 + width - 65 is the width.
    if (labelInline)
    {
        label->setTopLeftPosition(0, 3);
        const int w = label->getTextWidth();
        sxSetBounds(*segmentController, juce::String::formatted("%d + 5, 0, left + parent.width - %d - 5, top + ", w, w) +
                                            barHeight);
    }
}

SxLabelSegmentController::~SxLabelSegmentController() = default;

void SxLabelSegmentController::setTooltip(const juce::String& text)
{
    segmentController->tooltip = text;
}

void SxLabelSegmentController::segmentChanged(int index, SegmentController*)
{
    lastIndex = index;
    // The int is written before the callback runs, so the owner already reads the new index there.
    if (value != nullptr)
        *value = index;
    if (callback != nullptr)
        callback->controlChanged(this);
}

void SxLabelSegmentController::update()
{
    if (value == nullptr)
    {
        lastIndex = 0;
        return;
    }
    lastIndex = *value;
    segmentController->setSelectedIndex(*value);
}

void SxLabelSegmentController::setSegmentTexts(const juce::String& commaList)
{
    juce::StringArray entries;
    auto rest = commaList;
    while (rest.isNotEmpty())
    {
        const int comma = rest.indexOfChar(',');
        entries.add(comma < 0 ? rest : rest.substring(0, comma));
        rest = comma < 0 ? juce::String() : rest.substring(comma);
        // Skips a whole run of commas: "A,,B" gives A and B. A leading comma still yields an empty
        // first entry.
        while (rest.startsWithChar(','))
            rest = rest.substring(1);
    }

    segmentController->clearSegments();
    // Two blanks are appended, so an empty string gives two segments and a single entry gives
    // three.
    if (entries.size() < 2)
    {
        entries.add(" ");
        entries.add(" ");
    }
    // Straight into the labels: an empty entry stays empty instead of being numbered.
    for (const auto& entry : entries)
        segmentController->segmentLabels.push_back(entry);
    segmentController->buildSegments();
}

// No comma is added while the result is still empty, so leading empty labels vanish: "" and "A"
// return "A".
juce::String SxLabelSegmentController::getSegmentTexts() const
{
    juce::String text;
    for (size_t i = 0; i < segmentController->segmentLabels.size(); ++i)
    {
        const auto& entry = segmentController->segmentLabels[i];
        if (i == 0)
            text = entry;
        else
            text += (text.isEmpty() ? "" : ",") + entry;
    }
    return text;
}
