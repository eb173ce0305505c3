/*
 * Lays out page dots in a centred holder and highlights one by swapping images. The dots are
 * children of the holder, while the vector keeps bare pointers to them for selectDot, so both must
 * be renewed together.
 */
#include "widgets/SxCircleTabsComponent.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

SxCircleTabsComponent::SxCircleTabsComponent(int count) : SxComponent(juce::String()), dotCount(count) {}

void SxCircleTabsComponent::selectDot(int index)
{
    const auto normal = sxInterfaceImage("swipe_dot_normal");
    const auto active = sxInterfaceImage("swipe_dot_active");
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i]->setImage((int) i == index ? active : normal, juce::RectanglePlacement::stretchToFit);
}

void SxCircleTabsComponent::buildDots()
{
    if (getWidth() == 0)
        return;
    const auto normal = sxInterfaceImage("swipe_dot_normal");
    const auto active = sxInterfaceImage("swipe_dot_active");
    dots.clear();
    const int h = normal.getHeight() / 2 + 3;
    // Images are shown at half size. With an active image 20 wide and 3 dots this gives 3 * (10 +
    // 5) = 45, which includes a gap after the last dot.
    const int w = dotCount * (active.getWidth() / 2 + 5);
    dotHolder = new SxComponent(juce::String());
    dotHolder->setName("circleTabHolderComponent");
    addAndMakeVisible(dotHolder);
    sxSetBounds(*dotHolder, "(parent.width / 2) - " + juce::String(w / 2) + ", (parent.height / 2) - " +
                                juce::String(h / 2) + ", left + " + juce::String(w) + ", top + " + juce::String(h));
    int x = 0;
    for (int i = 0; i < dotCount; ++i)
    {
        auto* dot = new SxImageComponent(juce::String());
        dotHolder->addAndMakeVisible(dot);
        dot->setImage(i == 0 ? active : normal, juce::RectanglePlacement::stretchToFit);
        dot->setBounds(x, 0, active.getWidth() / 2, active.getHeight() / 2);
        dots.push_back(dot);
        x += dot->getWidth() + 5;
    }
}

void SxCircleTabsComponent::setDotCount(int count)
{
    // The pointers are dropped before the children they refer to are deleted. Without a width,
    // buildDots then leaves the row empty until it is called again.
    dots.clear();
    dotCount = count;
    sxDeleteChildrenLastFirst(*this);
    dotHolder = nullptr;
    buildDots();
}
