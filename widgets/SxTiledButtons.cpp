/*
 * Collects buttons with their captions and lays them out as one row in a holder component. A
 * caption belongs to the button with the same index, so the two lists must grow together. Each
 * layout pass drops the old holder and labels and makes new ones, while the buttons stay in their
 * array and are reused.
 */
#include "widgets/SxTiledButtons.h"

namespace
{
const char* const captionLabelName = "SxTiledButtonsLabel";
}

SxTiledButtons::SxTiledButtons(bool centred) : SxComponent(juce::String()), centred(centred) {}

SxTiledButtons::~SxTiledButtons()
{
    // Runs before the member arrays are destroyed, so the buttons still exist while they are being
    // detached.
    dropHolder();
}

void SxTiledButtons::addImage(const juce::Image& image)
{
    auto* component = images.add(new SxImageComponent("newComp"));
    component->setImage(image);
    component->setInterceptsMouseClicks(false, false);
}

void SxTiledButtons::addButton(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                               const juce::String& caption)
{
    auto* button = buttons.add(new SxImageButton("newButton"));
    // Clicks count only where the picture is at least half opaque.
    button->setImages(true, true, true, normal, 0.9f, {}, over, 1.0f, {}, down, 1.0f, {}, 0.5f);
    captions.add(caption);
}

void SxTiledButtons::dropHolder()
{
    if (holder == nullptr)
        return;
    for (auto* button : buttons)
    {
        holder->removeChildComponent(button);
        // Counts down because deleting a child removes it from the button and shifts the later
        // indexes.
        for (int i = button->getNumChildComponents(); --i >= 0;)
            if (button->getChildComponent(i)->getName() == captionLabelName)
                delete button->getChildComponent(i);
    }
    delete holder;
    holder = nullptr;
}

void SxTiledButtons::build()
{
    if (buttons.isEmpty())
        return;
    dropHolder();
    removeAllChildren();

    const juce::Image first = buttons[0]->getNormalImage();
    // The first button sets the cell size for the whole row: a 120 x 60 image gives 60 x 30 cells,
    // and three buttons make a row 180 wide.
    const int w = first.getWidth() / 2;
    const int h = first.getHeight() / 2;
    const juce::String rowWidth(w * buttons.size());

    holder = new SxComponent(juce::String());
    addAndMakeVisible(holder);
    holder->setBounds(centred ? "(parent.width / 2) - (width / 2), 0, left + " + rowWidth + ", top + parent.height"
                              : "0, 0, left + " + rowWidth + ", top + parent.height");

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* button = buttons[i];
        button->setName(juce::String(i));
        button->setBounds(i * w, 0, w, h);
        button->removeListener(this);
        button->addListener(this);
        holder->addAndMakeVisible(button);
        button->toFront(false);

        auto* label = new juce::Label(captionLabelName, captions[i]);
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        label->setSize(190, 23);
        button->addAndMakeVisible(label);
        // The label may be wider than its button: on one 60 wide it starts at -65, and the button
        // clips both ends equally.
        label->setCentrePosition(button->getLocalBounds().getCentre());
    }
}
