/*
 * Assembles a framed panel from image slices laid out by relative bounds expressions. buildPanel
 * puts the frame pieces into one container and the title label on the panel itself, so controls an
 * owner adds later stack above both. Since the pieces hang two levels deep, deletePanelChildren
 * empties the container before the panel.
 */
#include "widgets/SxPanelComponent.h"

#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
HorizontalTileComponent* tiles(const char* left, const char* middle, const char* right)
{
    return new HorizontalTileComponent(sxInterfaceImage(left), sxInterfaceImage(middle), sxInterfaceImage(right));
}

SxImageComponent* inset(const char* name, const char* image)
{
    auto* component = new SxImageComponent(name);
    component->setImage(sxInterfaceImage(image), juce::RectanglePlacement::stretchToFit);
    return component;
}
} // namespace

SxPanelComponent::SxPanelComponent(bool shortBody) : SxComponent(juce::String()), shortBody(shortBody) {}

SxPanelComponent::~SxPanelComponent()
{
    deletePanelChildren();
}

// May run twice, once for the owner and once from the destructor: mainContainer is a SafePointer
// and turns null when its component is deleted, so the second pass skips it.
void SxPanelComponent::deletePanelChildren()
{
    // Every child: the frame pieces in their container, the title and
    // whatever the owner added.
    if (mainContainer != nullptr)
        sxDeleteChildrenLastFirst(*mainContainer);
    sxDeleteChildrenLastFirst(*this);
    // Keeps a later setTitle from reaching the deleted label.
    titleLabel = nullptr;
}

void SxPanelComponent::setTitle(const juce::String& newTitle)
{
    title = newTitle;
    if (titleLabel != nullptr)
        titleLabel->setText(title, juce::sendNotification);
}

void SxPanelComponent::buildPanel()
{
    mainContainer = new juce::Component("mainContainer");
    addAndMakeVisible(mainContainer);
    sxSetBounds(*mainContainer, "0,0, left + parent.width, top + parent.height");
    buildTitleBar(mainContainer);

    auto* body = tiles("ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right");
    body->setOpaque(true);
    mainContainer->addAndMakeVisible(body);
    // The third and fourth terms are the right and bottom edges. In a panel 300 high the body runs
    // from 27 to 27 + 300 - 54 = 273, where the bottom bar starts.
    sxSetBounds(*body, "0, 27, left + parent.width, top + parent.height - 27 - 27");

    auto* bottomBar = tiles("ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right");
    bottomBar->setOpaque(true);
    mainContainer->addAndMakeVisible(bottomBar);
    sxSetBounds(*bottomBar, "0, parent.height - 27, left + parent.width, top+27");

    auto* topInset = inset("topInsetImgComp", "ui_inset-rpanel-top");
    mainContainer->addAndMakeVisible(topInset);
    sxSetBounds(*topInset, "3, 30, left+parent.width - 6, top+27");

    auto* centreInset = inset("centerInsetImgComp", "ui_inset-rpanel-center");
    mainContainer->addAndMakeVisible(centreInset);
    sxSetBounds(*centreInset, shortBody ? "3, 27, left+parent.width - 6, top+parent.height - 27 - 27 - 10"
                                        : "3, 27, left+parent.width - 6, top+parent.height - 27 - 27");

    // Added after the centre inset, so it covers all but 2 pixels of it at each side. In a panel
    // 300 high both end at 273, or at 263 with shortBody.
    auto* well = new ColorComponent();
    well->colour = juce::Colour(32, 32, 32);
    well->setOpaque(true);
    mainContainer->addAndMakeVisible(well);
    sxSetBounds(*well, shortBody ? "5, 27, left+parent.width - 10, top+parent.height - 27 - 27 - 10"
                                 : "5, 27, left+parent.width - 10, top+parent.height - 27 - 27");
}

void SxPanelComponent::buildTitleBar(juce::Component* parent)
{
    auto* titleBar = tiles("ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right");
    parent->addAndMakeVisible(titleBar);
    sxSetBounds(*titleBar, "0, 0, left+parent.width, top+27");

    titleLabel = new juce::Label("SxPanelComponentTitleLabel", title);
    titleLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    addAndMakeVisible(titleLabel);
    // The size comes first because the expression centres on the label's own width: in a panel 450
    // wide, 225 - 95 puts it at x 130.
    titleLabel->setSize(190, 23);
    sxSetBounds(*titleLabel, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
    titleLabel->setJustificationType(juce::Justification::centred);
}

void SxDialogPanelComponent::addTitleStrip()
{
    auto* strip = tiles("ui_inset-rpanel-center", "ui_inset-rpanel-center", "ui_inset-rpanel-center");
    // The strip is a child of the panel itself, so it paints above what the panel already holds,
    // the title label included once buildPanel has run.
    addAndMakeVisible(strip);
    sxSetBounds(*strip, "0, 0, left+parent.width, top+27");
}
