/*
 * Builds a scrolling list of headed sections and clickable rows, stacked from the top by the
 * running position nextY, and passes clicks on to the owner's callback as row numbers. build must
 * come first, since addSection and addEntry do nothing without its content component; reset
 * removes the rows and restores the starting layout, after which build can run again. Each row's
 * number travels as the name of its button and is read back in buttonClicked. fillShareController
 * puts the standard list together through these calls, and shareControllerHeight gives the height
 * that suits it.
 */
#include "panels/SxProShareController.h"

#include "platform/SxDeferredDelete.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxScroller.h"

namespace
{
const juce::Colour shareTextColour(250, 250, 250);

// The label belongs to nobody until the caller adds it to a parent. It lets clicks through, as
// entry labels lie on top of the button that has to receive them.
juce::Label* makeShareLabel(const juce::String& text, float height)
{
    auto* label = new juce::Label("SxShareDialogButtonLabel", text);
    label->setFont(juce::Font(height));
    label->setColour(juce::Label::textColourId, shareTextColour);
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    label->setBorderSize({});
    return label;
}

SxImageComponent* makeSeparator(juce::Rectangle<int> bounds)
{
    auto* separator = new SxImageComponent();
    separator->setImage(sxInterfaceImage("share_separator"), juce::RectanglePlacement::stretchToFit);
    separator->setInterceptsMouseClicks(false, false);
    separator->setBounds(bounds);
    return separator;
}

int separatorHeight()
{
    const juce::Image picture = sxInterfaceImage("share_separator");
    // The picture is shown at half its pixel height, so one of 4 pixels gives a line of 2; without
    // a picture the line still takes 1.
    return picture.isValid() ? picture.getHeight() / 2 : 1;
}
} // namespace

SxProShareController::SxProShareController(SxProShareDialogCallback* owner) : callback(owner)
{
    setOpaque(true);
}

SxProShareController::~SxProShareController()
{
    cancelPendingUpdate();
    clearRows(false);
}

juce::Component* SxProShareController::getContent() const noexcept
{
    return content;
}

// Call this only while the panel is not built: a second call would replace the pointers while the
// first scroller is still a child. fillShareController tests isBuilt for that reason.
void SxProShareController::build(juce::Component*)
{
    built = true;
    setOpaque(false);
    scroller = new SxScroller("SxProShareControllerScroller");
    scroller->setComponentID("scrollerComponent");
    scroller->horizontalDrag = false;
    addAndMakeVisible(scroller);
    scroller->setBounds(getLocalBounds());
    scroller->setScrollBarThickness(10);
    scroller->addMouseListener(this, true);

    content = new SxColorComponent();
    content->setOpaque(false);
    content->setColor(SxRgbaPixel::fromArgb(0, 255, 255, 255));
    content->setSize(scroller->getWidth(), nextY + 5);
    // The scroller also hears mouse events from the content and the rows nested in it, so a drag
    // that begins on a row reaches it.
    content->addMouseListener(scroller, true);
    // The flag hands ownership of the content to the scroller, so clearRows deletes just the
    // scroller.
    scroller->setViewedComponent(content, true);

    setWantsKeyboardFocus(true);
    // Focus lets keyPressed receive Escape. A component that is not on screen cannot take it;
    // parentHierarchyChanged catches up later.
    if (isShowing())
        grabKeyboardFocus();
}

void SxProShareController::resized()
{
    if (scroller != nullptr)
        scroller->setBounds(getLocalBounds());
    updateScrollBar();
}

void SxProShareController::resizeContent()
{
    if (content != nullptr && scroller != nullptr)
        content->setSize(scroller->getWidth(), nextY + 5);
    updateScrollBar();
}

void SxProShareController::updateScrollBar()
{
    // The content's last 5 pixels are margin: they alone call for no bar.
    if (content != nullptr && scroller != nullptr)
        scroller->setScrollBarsShown(content->getHeight() - 5 > scroller->getHeight(), false);
}

void SxProShareController::addSection(const juce::String& title)
{
    if (content == nullptr)
        return;
    // A position of 8 is the starting value and marks the first section, which gets no gap above
    // it.
    if (nextY != 8)
        nextY += 15;
    auto* label = makeShareLabel(title, 18.0f);
    label->setBounds(leftMargin - 15, nextY - 10, 260, 20);
    content->addAndMakeVisible(label);
    nextY += 10;
    content->addAndMakeVisible(makeSeparator({10, nextY, content->getWidth() - 20, separatorHeight()}));
    nextY += 5;
    resizeContent();
}

void SxProShareController::addEntry(const juce::String& name, const juce::Image& icon, int id)
{
    if (content == nullptr)
        return;
    auto entry = std::make_unique<ProShareObject>();
    entry->name = name;
    entry->icon = icon.isValid() ? icon : sxInterfaceImage("share_placeholder");
    entry->id = id;

    // The number is stored as the button's name, the only link from a click back to the entry.
    auto* button = new SxImageButton(juce::String(id));
    const juce::Image highlight = sxInterfaceImage("share_row_highlight");
    // The highlight has opacity 0 at rest, so it appears on hovering and is strongest while
    // pressed.
    button->setImages(false, true, false, highlight, 0.0f, juce::Colours::transparentBlack, highlight, 0.9f,
                      juce::Colours::transparentBlack, highlight, 1.0f, juce::Colours::transparentBlack);
    button->setBounds(leftMargin, nextY, content->getWidth() - 2 * leftMargin, itemHeight);
    button->addListener(this);
    button->setEnabled(true);
    content->addAndMakeVisible(button);

    auto* iconComponent = new SxImageComponent();
    iconComponent->setImage(entry->icon, juce::RectanglePlacement::stretchToFit);
    iconComponent->setBounds(5, 2, itemHeight - 4, itemHeight - 4);
    iconComponent->setInterceptsMouseClicks(false, false);
    button->addAndMakeVisible(iconComponent);

    auto* label = makeShareLabel(name, 14.0f);
    label->setBounds(iconComponent->getRight() + 3, 7, 190, 20);
    button->addAndMakeVisible(label);

    // Starts at 23 and ends 10 pixels short of the right edge, level with the section line. For a
    // row at 23 it lies at 60, and the next row starts at 68.
    content->addAndMakeVisible(makeSeparator(
        {leftMargin + 3, nextY + itemHeight + 5, content->getWidth() - leftMargin - 13, separatorHeight()}));
    entries.push_back(std::move(entry));
    nextY += sectionGap + itemHeight + 5;
    resizeContent();
}

void SxProShareController::reset()
{
    clearRows(true);
}

void SxProShareController::clearRows(bool deferDeletion)
{
    // Nothing is built, so a reset followed by the destructor clears just once.
    if (scroller == nullptr)
        return;
    setOpaque(true);
    scroller->removeMouseListener(this);
    entries.clear();
    recommendedShown.clear();
    // The scroller deletes the content's children and, owning it, the content.
    // A reset comes from a click on one of those children or a key: they go
    // once that event has returned.
    removeChildComponent(scroller);
    // With deferred deletion the buttons live on for a while, possibly longer than this panel, so
    // they must stop reporting to it.
    for (auto* child : content->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child))
            button->removeListener(this);
    if (deferDeletion)
        sxDeleteWhenIdle(scroller);
    else
        delete scroller;
    scroller = nullptr;
    content = nullptr;
    // The next build has to start from the same layout; addSection recognises its first section by
    // nextY being 8.
    itemHeight = 32;
    sectionGap = 8;
    leftMargin = 20;
    nextY = 8;
    built = false;
}

void SxProShareController::loadRecommendedApps()
{
}

void SxProShareController::addRecommendedApps()
{
    if (recommendedCandidates.empty())
        return;
    recommendedShown.clear();
    // Up to three candidates are all shown, in their order. From four on, three are drawn at
    // random, each removed from the copy so that none repeats.
    if (recommendedCandidates.size() < 4)
        recommendedShown = recommendedCandidates;
    else
    {
        auto remaining = recommendedCandidates;
        juce::Random random;
        for (int i = 0; i < 3; ++i)
        {
            // With five candidates a draw of 0.5 gives index 2. The limit below covers a product
            // that rounds up to the size itself.
            const auto index = (size_t)(random.nextFloat() * (float)remaining.size());
            recommendedShown.push_back(remaining[juce::jmin(index, remaining.size() - 1)]);
            remaining.erase(remaining.begin() + (std::ptrdiff_t)juce::jmin(index, remaining.size() - 1));
        }
    }
    addSection("Recommended Apps");
    // The number minus firstRecommendedId is the position in recommendedShown, which is how a
    // chosen row can be traced to its program.
    for (size_t i = 0; i < recommendedShown.size(); ++i)
        addEntry(recommendedShown[i].name, recommendedShown[i].icon, firstRecommendedId + (int)i);
}

void SxProShareController::buttonClicked(juce::Button* button)
{
    if (callback == nullptr || button == nullptr)
        return;
    // Any other button needs a number as its name: text without one reads as 0, which
    // fillShareController uses for "Save".
    if (button->getName() == "closeImage")
        callback->closeShareDialog();
    else
        callback->shareItemChosen(button->getName().getIntValue());
}

bool SxProShareController::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (callback != nullptr)
            callback->closeShareDialog();
        // Escape is consumed even without a callback; other keys go on to the parent.
        return true;
    }
    return false;
}

void SxProShareController::parentHierarchyChanged()
{
    if (isVisible() && getAlpha() > 0.0f && isShowing())
    {
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

void fillShareController(SxProShareController& panel, const std::vector<SxShareProgramEntry>& programs,
                         bool offersSaveProject)
{
    // A panel already built keeps its rows, so a changed program list shows only after a reset.
    if (panel.isBuilt())
        return;
    panel.build(nullptr);
    panel.addSection("Save");
    panel.addEntry("Save", sxInterfaceImage("share_save"), 0);
    // Leaving this row out does not shift the numbers of the others, which are fixed.
    if (offersSaveProject)
        panel.addEntry("Save Project", sxInterfaceImage("share_project"), 1);
    panel.addEntry("Save Preset", sxInterfaceImage("share_preset"), 2);
    panel.addSection("Social");
    panel.addEntry("Follow Us", sxInterfaceImage("share_follow"), 8);
    panel.addEntry("Newsletter Signup", sxInterfaceImage("share_newsletter"), 9);
    panel.addEntry("Email Support", sxInterfaceImage("share_email"), 10);
    if (!programs.empty())
    {
        panel.addSection("Send To...");
        // Programs take the numbers 100 to 199; entries beyond the hundredth are left out.
        for (size_t i = 0; i < programs.size() && i < 100; ++i)
            panel.addEntry(programs[i].name, programs[i].icon, 100 + (int)i);
    }
    panel.addRecommendedApps();
}

int shareControllerHeight(const SxProShareController& panel)
{
    // The three save rows and three social rows end at 323. Two programs under their heading bring
    // that to 443, which still fits, while a third gives 488 and is cut to 450, leaving the rest
    // to scrolling.
    return juce::jmin(450, panel.getNextY());
}
