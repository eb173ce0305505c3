#include "panels/PresetImageListButton.h"

#include "panels/PresetImageList.h"
#include "panels/PresetThumbnailReader.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// The one hover call-out on screen and the button whose panel it shows. The
// box is a child of the main component and the button one of the strip, and
// either may go first (a quit deletes the main component's children in its
// own order): both are watched, so neither is touched once it is deleted.
juce::Component::SafePointer<SxCallOutBox> sharedHoverCallOut;
juce::Component::SafePointer<PresetImageListButton> sharedHoverButton;
} // namespace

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
    sxSetBounds(*title, "(parent.width / 2) - (250 / 2), 3, left + 250, top + 45");
}

//==============================================================================
PresetImageListButton::PresetImageListButton(const juce::String& name)
    : SxScaleToFillImageButton(name, nullptr, false)
{
}

PresetImageListButton::~PresetImageListButton()
{
    stopTimer(hoverTimer);
    auto* host = SxToolkitHost::getInstance();
    const bool quitting = host != nullptr && host->isQuitInProgress();
    if (sharedHoverButton == this || (!quitting && sharedHoverCallOut != nullptr))
        dismissSharedHoverCallOut();
    delete hoverPanel;
}

SxCallOutBox* PresetImageListButton::getSharedHoverCallOut()
{
    return sharedHoverCallOut.getComponent();
}

void PresetImageListButton::dismissSharedHoverCallOut()
{
    auto* box = sharedHoverCallOut.getComponent();
    auto* button = sharedHoverButton.getComponent();
    sharedHoverCallOut = nullptr;
    sharedHoverButton = nullptr;
    if (box != nullptr)
    {
        box->dismiss();
        delete box; // gives the panel back; the panel goes below
    }
    if (button != nullptr)
    {
        button->stopTimer(hoverTimer);
        delete button->hoverPanel;
        button->hoverPanel = nullptr;
    }
}

void PresetImageListButton::showPicture(const juce::Image& newPicture, bool stretch, const juce::Image& prepared)
{
    picture = newPicture;
    preparedPicture = prepared;
    stretched = stretch;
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
    if (owner != nullptr && !owner->hoverEnabled)
        return;
    if (sharedHoverCallOut != nullptr)
        dismissSharedHoverCallOut();
    auto* host = SxToolkitHost::getInstance();
    juce::Component* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr || getParentComponent() == nullptr)
        return;
    if (hoverPanel == nullptr)
        hoverPanel = new PresetImageButtonHoverOverComponent("hoverOverComponent", this);
    const auto target = main->getLocalArea(getParentComponent(), getBounds());
    sharedHoverCallOut = new SxCallOutBox(hoverPanel, target, main, false);
    sharedHoverButton = this;
    stopTimer(hoverTimer);
    startTimer(hoverTimer, hoverMilliseconds);
}

void PresetImageListButton::mouseExit(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseExit(e);
    if (sharedHoverCallOut != nullptr)
    {
        stopTimer(hoverTimer);
        dismissSharedHoverCallOut();
    }
}

void PresetImageListButton::mouseDown(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseDown(e);
}

void PresetImageListButton::mouseDrag(const juce::MouseEvent&) {}

void PresetImageListButton::mouseUp(const juce::MouseEvent& e)
{
    if (owner != nullptr && owner->gestureConsumed)
        return;
    if (sharedHoverCallOut != nullptr)
        dismissSharedHoverCallOut();
    SxScaleToFillImageButton::mouseUp(e);
}

void PresetImageListButton::timerCallback(int timerId)
{
    stopTimer(timerId);
    if (timerId == hoverTimer && sharedHoverCallOut != nullptr)
        dismissSharedHoverCallOut();
}
