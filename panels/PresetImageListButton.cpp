/*
 * Implements one thumbnail tile of the preset strip and the enlarged panel shown while the mouse
 * is over it. The tile keeps its source picture and hands the button base class a copy scaled to
 * the current size, made again when a picture arrives or the size changes. Mouse entry asks the
 * hover preview, which the owning list holds and its tiles share, to open a panel built from this
 * tile; leaving, releasing or deleting the tile ends it.
 */
#include "panels/PresetImageListButton.h"

#include "panels/PresetImageList.h"
#include "panels/PresetThumbnailReader.h"

//==============================================================================
PresetImageButtonHoverOverComponent::PresetImageButtonHoverOverComponent(const juce::String& name,
                                                                         PresetImageListButton* button)
    : SxColorComponent(), button(button)
{
    setName(name);
    setSize(panelSize, panelSize);

    auto* background = new ColorComponent();
    background->colour = juce::Colour(52, 52, 52);
    background->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);
    background->setBounds("0, 0, left + parent.width, top + parent.height");

    picture = new SxImageComponent();
    picture->setImagePlacement(juce::RectanglePlacement::stretchToFit);
    if (button != nullptr)
        picture->setImage(button->getPicture());
    addAndMakeVisible(picture);
    sxSetBounds(*picture, "0, 22, parent.width, parent.height");

    title = new juce::Label("presetHoverOverLabel");
    title->setFont(juce::Font(17.0f));
    title->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    title->setMinimumHorizontalScale(1.0f);
    title->setJustificationType(juce::Justification::centredTop);
    if (button != nullptr && button->nameLabel != nullptr)
        title->setText(button->nameLabel->getText(), juce::dontSendNotification);
    addAndMakeVisible(title);
    // With a parent 300 wide, the title runs from x = 150 - 125 = 25 to 275. It spans y = 3 to 48
    // and so overlaps the picture, which starts at 22; being added last keeps it on top.
    sxSetBounds(*title, "(parent.width / 2) - (250 / 2), 3, left + 250, top + 45");
}

//==============================================================================
PresetImageListButton::PresetImageListButton(const juce::String& name)
    : SxScaleToFillImageButton(name, nullptr, false)
{
}

// The preview belongs to the list and may still refer to this tile, so it is told here. A tile
// with an owner must therefore be deleted while that list is alive.
PresetImageListButton::~PresetImageListButton()
{
    stopTimer(hoverTimer);
    if (auto* preview = hoverPreview())
        preview->tileDeleted(*this);
}

SxHoverPreview* PresetImageListButton::hoverPreview() const
{
    return owner != nullptr ? &owner->hoverPreview : nullptr;
}

PresetImageButtonHoverOverComponent* PresetImageListButton::getHoverPanel() const
{
    auto* preview = hoverPreview();
    if (preview == nullptr || !preview->isOpenFor(*this))
        return nullptr;
    return dynamic_cast<PresetImageButtonHoverOverComponent*>(preview->getPanel());
}

void PresetImageListButton::showPicture(const juce::Image& newPicture, bool stretch, const juce::Image& prepared)
{
    picture = newPicture;
    preparedPicture = prepared;
    stretched = stretch;
    // Clearing the applied size gets the new picture past the size check in applyPicture(). A tile
    // that is still 0 by 0 returns there regardless and gets its picture from the first resized().
    appliedWidth = appliedHeight = 0;
    applyPicture();
}

void PresetImageListButton::applyPicture()
{
    const int w = getWidth(), h = getHeight();
    if (w == appliedWidth && h == appliedHeight)
        return;
    appliedWidth = w;
    appliedHeight = h;
    // The prepared image serves only on an exact match: one of 100 x 100 in a 120 x 120 tile is
    // passed over and the source picture is scaled instead.
    juce::Image shown;
    if (preparedPicture.isValid() && preparedPicture.getWidth() == w && preparedPicture.getHeight() == h)
        shown = preparedPicture;
    else if (picture.isValid() && w > 0 && h > 0)
        shown = stretched ? PresetThumbnailReader::resampleTo(picture, w, h)
                          : PresetThumbnailReader::coverTo(picture, w, h);
    else
        shown = picture;
    // Drawn at its own size, so painting is a plain copy and needs no buffer.
    setImages(false, true, false, shown, 0.9f, {}, shown, 1.0f, {}, shown, 1.0f, {}, 0.0f);
    setBufferedToImage(false);
    repaint();
}

void PresetImageListButton::resized()
{
    SxScaleToFillImageButton::resized();
    applyPicture();
}

void PresetImageListButton::mouseEnter(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseEnter(e);
    auto* preview = hoverPreview();
    // A non-null preview implies a non-null owner, so the second test may dereference it.
    if (preview == nullptr || !owner->hoverEnabled)
        return;
    preview->open(*this, *this, [this] {
        return std::make_unique<PresetImageButtonHoverOverComponent>("hoverOverComponent", this);
    });
}

void PresetImageListButton::mouseExit(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseExit(e);
    if (auto* preview = hoverPreview())
        preview->close();
}

void PresetImageListButton::mouseDown(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseDown(e);
}

// Left empty so that drags do not reach the base class's button handling.
void PresetImageListButton::mouseDrag(const juce::MouseEvent&) {}

void PresetImageListButton::mouseUp(const juce::MouseEvent& e)
{
    // Returning before the base class sees the release keeps a consumed gesture from also counting
    // as a click.
    if (owner != nullptr && owner->gestureConsumed)
        return;
    if (auto* preview = hoverPreview())
        preview->close();
    SxScaleToFillImageButton::mouseUp(e);
}

void PresetImageListButton::timerCallback(int timerId)
{
    // Stopping first makes each timer fire once per start.
    stopTimer(timerId);
    if (timerId == hoverTimer)
        if (auto* preview = hoverPreview())
            preview->close();
}
