/*
 * Builds two kinds of segment bar from a list of labels, a fixed one and a scrolling one, and
 * keeps one segment marked as selected. Labels are collected first; buildSegments then turns them
 * into buttons at the bar's current size, so the bar needs its size and labels before that call. A
 * click arrives in buttonClicked, which reads the index from the button's name, moves the mark
 * through moveSelectionTo and then tells the callback. The mark is held twice, as a flag on the
 * button for painting and as the bar's selectedButton pointer, and both change together. Teardown
 * clears relative positions before it deletes components.
 */
#include "widgets/SegmentController.h"

#include "widgets/SxInterfaceImages.h"

namespace
{
const juce::Colour labelColour(250, 250, 250);

juce::Label* makeSegmentLabel(const juce::String& text, float fontHeight, int width)
{
    auto* label = new juce::Label("SxSegmentButtonsLabel", text);
    label->setFont(juce::Font(fontHeight, juce::Font::plain));
    label->setColour(juce::Label::textColourId, labelColour);
    // The label lets clicks through to the button underneath. Its width is kept at 0 or more, so a
    // segment 3 pixels wide gets a label of width 0 and not -2.
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    label->setSize(juce::jmax(0, width - 5), 23);
    return label;
}

// The first, middle or last segment by position; a single segment is a first one.
SxSegmentButton* makeSegmentButton(int index, int count)
{
    if (index == 0)
        return new SxSegmentLeftButton(index);
    if (index == count - 1)
        return new SxSegmentRightButton(index);
    return new SxSegmentCenterButton(index);
}

// Drops the relative positions of the component and everything in it, so
// that tearing the tree down re-applies no expression to a half-removed part.
void clearPositioners(juce::Component& component)
{
    component.setPositioner(nullptr);
    for (auto* child : component.getChildren())
        clearPositioners(*child);
}

// Moves the selection mark to target; nothing when target already has it.
void moveSelectionTo(SxSegmentButton*& selectedButton, SxSegmentButton* target)
{
    // The target must not be null: both bars check the index against their button list before they
    // call this. The bar's own pointer is passed by reference, so the assignment at the end
    // updates the bar itself.
    if (target->selected)
        return;
    if (selectedButton != nullptr)
    {
        selectedButton->selected = false;
        selectedButton->repaint();
    }
    target->selected = true;
    target->repaint();
    selectedButton = target;
}

// The index of the first selected button, -1 when none is.
template <typename Buttons>
int indexOfSelected(const Buttons& buttons)
{
    int index = 0;
    for (auto* button : buttons)
    {
        if (button->selected)
            return index;
        ++index;
    }
    return -1;
}

void addLabelToButton(SxSegmentButton& button, juce::Label* label)
{
    // The label is centred in the button's local bounds, so the button must already have its final
    // size; both builders call setBounds first.
    button.addAndMakeVisible(label);
    label->setCentrePosition(button.getLocalBounds().getCentre());
}
} // namespace

SxSegmentButton::SxSegmentButton(int index) : juce::Button(juce::String(index)) {}

SxSegmentButton::~SxSegmentButton()
{
    sxDeleteChildrenLastFirst(*this);
}

// Covers the width with two end caps of 6 pixels and a middle stretched between them. At a width
// of 50 the left cap spans 0 to 6, the middle 6 to 44 and the right cap 44 to 50. A slice whose
// image is not valid is left out and the others are still drawn.
void SxSegmentButton::paintSlices(juce::Graphics& g, bool isButtonDown, const SliceNames& names,
                                  bool fullOpacityWhenSelected)
{
    const int w = getWidth(), h = getHeight();
    const juce::String set = h >= 27 ? "seg_phone_" : "seg_small_";

    // Dimming follows the component's enabled state, not the interactive flag that the bars' own
    // setEnabled changes, so a bar that merely ignores clicks keeps full opacity. The selected
    // test comes second because it has to override the dimming.
    float opacity = 1.0f;
    if (owner != nullptr && !owner->isEnabled())
        opacity = 0.4f;
    if (fullOpacityWhenSelected && selected)
        opacity = 1.0f;
    g.setOpacity(opacity);

    // A pressed segment looks like a selected one. For a selected first segment 30 pixels high the
    // left cap's name becomes "seg_phone_" plus "L_left-active".
    const bool active = isButtonDown || selected;
    const auto middle = sxInterfaceImage(set + (active ? "center_active" : "center"));
    const auto left = sxInterfaceImage(set + (active ? names.leftActive : names.left));
    const auto right = sxInterfaceImage(set + (active ? names.rightActive : names.right));

    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    if (middle.isValid())
        g.drawImage(middle, 6, 0, w - 12, h, 0, 0, middle.getWidth(), middle.getHeight());
    if (left.isValid())
        g.drawImage(left, 0, 0, 6, h, 0, 0, left.getWidth(), left.getHeight());
    if (right.isValid())
        g.drawImage(right, w - 6, 0, 6, h, 0, 0, right.getWidth(), right.getHeight());
}

void SxSegmentLeftButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    // The active names have a hyphen here and an underscore in the other two classes. They go into
    // the image lookup unchanged, so the spelling matters.
    paintSlices(g, isButtonDown, {"L_left", "L_right", "L_left-active", "L_right-active"}, false);
}

void SxSegmentCenterButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    paintSlices(g, isButtonDown, {"C_left", "C_right", "C_left_active", "C_right_active"}, false);
}

void SxSegmentRightButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    paintSlices(g, isButtonDown, {"R_left", "R_right", "R_left_active", "R_right_active"}, true);
}

// ---------------------------------------------------------------------------

SegmentController::SegmentController(bool fullWidth) : fullWidth(fullWidth) {}

SegmentController::~SegmentController()
{
    clearPositioners(*this);
    deleteSegments();
    sxDeleteChildrenLastFirst(*this);
}

void SegmentController::deleteSegments()
{
    // The pointer and the list refer to buttons inside the holder, so they are emptied before
    // those buttons are deleted. The holder's children are deleted explicitly because a
    // juce::Component does not delete its children.
    selectedButton = nullptr;
    segmentButtons.clear();
    if (segmentHolder != nullptr)
    {
        clearPositioners(*segmentHolder);
        sxDeleteChildrenLastFirst(*segmentHolder);
        delete segmentHolder;
        segmentHolder = nullptr;
    }
}

void SegmentController::addSegments(const juce::String& text, int count)
{
    // The number comes from the length of the whole list, not from i: with two labels present, an
    // empty text and a count of 3 add "3", "4" and "5".
    for (int i = 0; i < count; ++i)
        segmentLabels.push_back(text.isEmpty() ? juce::String((int)segmentLabels.size() + 1) : text);
}

void SegmentController::addSegmentTooltip(const juce::String& text)
{
    // Tooltips match segments by the order in which they were added. Neither setSegmentLabel nor
    // clearSegments touches this list.
    segmentTooltips.push_back(text);
}

void SegmentController::buildSegments()
{
    const int n = (int)segmentLabels.size();
    // Leaving here also keeps the divisions by n below from dividing by zero.
    if (n == 0)
        return;
    const int barWidth = getWidth(), barHeight = getHeight();
    // Integer division leaves a remainder that the last segment takes up. For a bar of 310 and
    // three segments, full width gives 103, 103 and 104; otherwise the widths are 100, 100 and
    // 110. A bar narrower than 10 pixels would give a negative width, hence the lower limit of 0.
    int w = juce::jmax(0, fullWidth ? barWidth / n : (barWidth - 10) / n);

    segmentHolder = new juce::Component();
    addAndMakeVisible(segmentHolder);
    // The holder follows the bar's size through this expression, but the buttons get fixed bounds
    // and resized() does nothing. A new bar size reaches the segments only when they are built
    // again.
    sxSetBounds(*segmentHolder, "0, 0, parent.width, parent.height");

    int x = 0;
    for (int i = 0; i < n; ++i)
    {
        // The last segment reaches the bar's right edge.
        if (i == n - 1 && x + w < barWidth)
            w = barWidth - x;
        auto* button = makeSegmentButton(i, n);
        button->owner = this;
        segmentHolder->addAndMakeVisible(button);
        // Segments beyond the end of the tooltip list fall back to the shared tooltip: with two
        // tooltips and three segments, the third one uses it.
        const bool ownTooltips = !segmentTooltips.empty() && i < (int)segmentTooltips.size();
        button->setTooltip(ownTooltips ? segmentTooltips[(size_t)i] : tooltip);
        button->setBounds(x, 0, w, barHeight);
        button->addListener(this);
        button->toFront(false);
        segmentButtons.push_back(button);
        addLabelToButton(*button, makeSegmentLabel(segmentLabels[(size_t)i], (float)fontHeight, w));
        x += w;
    }
    setSelectedIndex(0);
}

void SegmentController::setSelectedIndex(int index)
{
    const int n = (int)segmentButtons.size();
    if (n == 0)
        return;
    // Negative values also go to the last segment: with four segments, -1 selects index 3.
    if (index < 0 || index > n - 1)
        index = n - 1;
    moveSelectionTo(selectedButton, segmentButtons[(size_t)index]);
}

int SegmentController::getSelectedIndex() const
{
    return indexOfSelected(segmentButtons);
}

void SegmentController::setSegmentLabel(int index, const juce::String& text)
{
    if (index < 0 || index >= (int)segmentLabels.size())
        return;
    // The buttons are deleted first because buildSegments only adds new ones. It also selects
    // index 0, so a caller that wants to keep another selection must set it again afterwards.
    segmentLabels[(size_t)index] = text;
    deleteSegments();
    buildSegments();
}

void SegmentController::clearSegments()
{
    segmentLabels.clear();
    deleteSegments();
}

void SegmentController::setEnabled(bool shouldBeEnabled)
{
    interactive = shouldBeEnabled;
}

void SegmentController::buttonClicked(juce::Button* button)
{
    // A click on the segment that is already selected ends here, so the callback hears only of
    // changes.
    if (!interactive || button == nullptr || button == selectedButton)
        return;
    // The mark moves before the callback runs, so getSelectedIndex already returns the new index
    // inside segmentChanged.
    const int index = button->getName().getIntValue();
    setSelectedIndex(index);
    if (callback != nullptr)
        callback->segmentChanged(index, this);
}

// ---------------------------------------------------------------------------

SxScrollingSegmentController::SxScrollingSegmentController(bool centred) : centred(centred) {}

SxScrollingSegmentController::~SxScrollingSegmentController()
{
    // Detached first, so that the scroller cannot report a move to this bar while its parts are
    // being deleted.
    if (scroller != nullptr)
        scroller->callback = nullptr;
    clearPositioners(*this);
    if (frameHolder != nullptr)
        sxDeleteChildrenLastFirst(*frameHolder);
    sxDeleteChildrenLastFirst(*this);
}

void SxScrollingSegmentController::addSegment(const juce::String& label)
{
    segmentLabels.add(label);
}

void SxScrollingSegmentController::buildSegments()
{
    const int barHeight = getHeight();
    const int n = segmentLabels.size();
    const juce::String h(barHeight);

    // A rebuild removes the whole earlier frame. Every pointer into it is reset, since resized()
    // and updateArrows() take a null pointer to mean that nothing is built yet.
    if (frameHolder != nullptr)
    {
        scroller->callback = nullptr;
        clearPositioners(*frameHolder);
        sxDeleteChildrenLastFirst(*frameHolder);
        delete frameHolder;
        frameHolder = nullptr;
        scroller = nullptr;
        content = nullptr;
        leftArrow = rightArrow = nullptr;
        selectedButton = nullptr;
        segmentButtons.clear();
    }

    frameHolder = new juce::Component();
    addAndMakeVisible(frameHolder);
    sxSetBounds(*frameHolder, "0, 0, left + parent.width, top + parent.height");

    scroller = new SxScroller("SxScrollingSegementControllerScroller");
    scroller->setComponentID("PresetScrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);
    frameHolder->addAndMakeVisible(scroller);
    sxSetBounds(*scroller, "40, 0, left + parent.width-80, top + parent.height");
    scroller->setScrollBarsShown(false, true, false, true);
    // The horizontal scroll bar stays switched on, but at thickness 0 it takes no room from the
    // segments.
    scroller->setScrollBarThickness(0);
    scroller->horizontalDrag = true;
    scroller->callback = this;
    // Keeps the segments in front of the pictures, which are added to the same frame later.
    scroller->setAlwaysOnTop(true);

    content = new juce::Component();
    scroller->setViewedComponent(content, true);
    sxSetBounds(*content, "0, 0, left + " + juce::String(n * segmentWidth) + ", top + parent.height");
    // The scroller moves the strip: a live expression would pull it back to 0.
    content->setPositioner(nullptr);
    // The flag includes nested components, so the scroller also hears mouse events that begin on a
    // segment button.
    content->addMouseListener(scroller, true);
    content->setVisible(true);

    auto addPicture = [this](const char* name, const juce::String& bounds) {
        auto* picture = new juce::ImageComponent(name);
        picture->setImage(sxInterfaceImage(name), juce::RectanglePlacement::stretchToFit);
        picture->setInterceptsMouseClicks(false, false);
        frameHolder->addAndMakeVisible(picture);
        sxSetBounds(*picture, bounds);
    };
    addPicture("ui_butn-bar_shadowtop", "1, 0, left + parent.width - 2, top + 2");
    addPicture("ui_butn-bar_shadowbottom", "1, 0 + " + h + ", left + parent.width - 2, top + 2");
    addPicture("ui_butn-bar_preset", "1, 0, left + parent.width - 2, top + " + h);

    // The height is appended to the bounds text, which is why both bounds end in "top + ". The
    // arrows start hidden and updateArrows decides when they show. An alpha threshold of 0 makes
    // the whole rectangle clickable, including transparent pixels.
    auto makeArrow = [this, &h](const char* name, const juce::String& image, const juce::String& bounds) {
        auto* arrow = new juce::ImageButton(name);
        arrow->setImages(false, true, true, sxInterfaceImage(image), 1.0f, {}, sxInterfaceImage(image + "-hover"),
                         1.0f, {}, sxInterfaceImage(image + "-down"), 1.0f, {}, 0.0f);
        frameHolder->addChildComponent(arrow);
        sxSetBounds(*arrow, bounds + h);
        arrow->addListener(this);
        return arrow;
    };
    leftArrow = makeArrow("leftArrowButton", "tool_arrowL", "0, 0, left + 30, top + ");
    rightArrow = makeArrow("rightArrowButton", "tool_arrowR", "parent.width-30, 0, left + 30, top + ");

    int x = 0;
    for (int i = 0; i < n; ++i)
    {
        auto* button = makeSegmentButton(i, n);
        button->owner = this;
        content->addAndMakeVisible(button);
        button->setBounds(x, 0, segmentWidth, barHeight);
        button->addListener(this);
        button->toFront(false);
        segmentButtons.add(button);
        addLabelToButton(*button, makeSegmentLabel(segmentLabels[i], 12.0f, segmentWidth));
        x += segmentWidth;
    }

    if (centred)
    {
        // The total is a double because %f reads a double. Four segments of 50 give a left edge
        // 100 pixels before the parent's middle and a width of 200.
        const double total = (double)n * segmentWidth;
        sxSetBounds(*scroller, juce::String::formatted("(parent.width / 2) - %f, 0, left + %f, top + parent.height",
                                                       total / 2.0, total));
    }
    setSelectedIndex(0);
    // Replaces the scroller's bounds with ones chosen from the bar's present width and sets the
    // arrows to match. It has to run after the strip and both arrows exist.
    resized();
}

void SxScrollingSegmentController::setSelectedIndex(int index)
{
    if (index < 0 || index >= segmentButtons.size())
        return;
    moveSelectionTo(selectedButton, segmentButtons[index]);
}

int SxScrollingSegmentController::getSelectedIndex() const
{
    return indexOfSelected(segmentButtons);
}

void SxScrollingSegmentController::clearSegments()
{
    // Only the lists and the selection are emptied; the frame already built stays until the next
    // buildSegments replaces it.
    segmentLabels.clear();
    segmentButtons.clear();
    selectedButton = nullptr;
}

void SxScrollingSegmentController::setEnabled(bool shouldBeEnabled)
{
    // Stops segment clicks only: buttonClicked handles the arrows before it looks at this flag.
    interactive = shouldBeEnabled;
}

void SxScrollingSegmentController::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == leftArrow || button == rightArrow)
    {
        // An arrow scrolls the strip by one visible width; the selection stays.
        if (scroller != nullptr)
        {
            // With a visible width of 240 and the strip at 0, the right arrow asks for position
            // 240.
            const int step = scroller->getViewWidth();
            const auto position = scroller->getViewPosition();
            scroller->scrollToPosition({position.x + (button == leftArrow ? -step : step), position.y}, false, true);
        }
        return;
    }
    if (!interactive)
        return;
    // Unlike the fixed bar, this one also reports a click on the segment that is already selected.
    const int index = button->getName().getIntValue();
    setSelectedIndex(index);
    if (callback != nullptr)
        callback->segmentChanged(index, reinterpret_cast<SegmentController*>(this));
}

void SxScrollingSegmentController::resized()
{
    juce::Component::resized();
    if (content == nullptr || scroller == nullptr)
        return;
    const juce::String scrollerHeight(scroller->getHeight());
    // The 60 pixels are the two arrows of 30 each. In a bar of 400, a strip of 300 is centred
    // without arrows, while a strip of 350 scrolls in the 340 pixels between them.
    if (content->getWidth() < getWidth() - 60)
    {
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
        sxSetBounds(*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String(content->getWidth()) +
                                   ", top + " + scrollerHeight);
    }
    else
    {
        sxSetBounds(*scroller, "30, 0, left + parent.width-60, top + " + scrollerHeight);
        updateArrows();
    }
}

void SxScrollingSegmentController::scrollerMoved(SxScroller*, const juce::Rectangle<int>&)
{
    // The same limit as in resized(), so that a move never brings back the arrows of a strip that
    // fits.
    if (content != nullptr && content->getWidth() >= getWidth() - 60)
        updateArrows();
}

void SxScrollingSegmentController::updateArrows()
{
    // The scroller's callback is connected before the arrows are created, so a move reported
    // during buildSegments can find them null.
    if (leftArrow == nullptr || rightArrow == nullptr || content == nullptr || scroller == nullptr)
        return;
    const auto visible = scroller->getViewArea();
    // For a strip of 600 seen through 340 pixels, position 0 shows only the right arrow and
    // position 260 only the left one, because 260 + 340 reaches the strip's end.
    rightArrow->setVisible(visible.getX() + visible.getWidth() < content->getWidth());
    leftArrow->setVisible(visible.getX() != 0);
}
