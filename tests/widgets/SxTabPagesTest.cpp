#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCircleTabsComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabel.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxMainTabController.h"
#include "widgets/SxTabTextAnimationComponent.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// A transparent tab picture of the given pixel width (shown at half of it).
juce::Image tabPicture(int width)
{
    return juce::Image(juce::Image::ARGB, width, width, true);
}

SxTabSegmentButton* tabButton(int width)
{
    auto* button = new SxTabSegmentButton();
    button->setSize(width / 2, width / 2);
    button->normalImage = button->downImage = button->selectedImage = tabPicture(width);
    return button;
}

// A layer stand-in: it remembers the page the user picked.
class RememberingOwner : public SxTabPageOwner
{
public:
    void rememberTabPage(int index) override { remembered = index; }
    int remembered = -1;
};

class CountingPageListener : public SxMainTabComponentCallback
{
public:
    void tabPageSelected(SxMainTabComponent* page) override { names.add(page->getName()); }
    juce::StringArray names;
};

// A button that notes its deletion.
class NotingButton : public SxTabSegmentButton
{
public:
    explicit NotingButton(bool& deletedFlag) : deleted(deletedFlag) {}
    ~NotingButton() override { deleted = true; }
    bool& deleted;
};

bool interceptsClicks(juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks(self, children);
    return self;
}

// A press and release on a button, synthesised (there is no window).
void click(juce::Button& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &button, &button, juce::Time(1000), centre, juce::Time(1000), 1, false);
    if (!interceptsClicks(button))
        return; // the click would not reach it
    juce::Component& component = button;
    component.mouseDown(event);
    component.mouseUp(event);
}

// The effect panel's tab bar and page stack, as the main component builds
// them, showing a layer's pages in the order the main component does.
struct EffectPanel
{
    EffectPanel()
    {
        // The effect panel at the main component's right edge.
        effectControls.setBounds(1024, 60, 256, 700);
        host.mainComponent.addAndMakeVisible(effectControls);
        tabBar.centred = false;
        tabBar.setBounds(62, 0, 194, 30);
        effectControls.addAndMakeVisible(tabBar);
        pages.setBounds(0, 35, 256, 500);
        effectControls.addAndMakeVisible(pages);
        pages.tabBar = &tabBar;
        tabBar.listener = &pages;
    }
    ~EffectPanel() { removePages(); }

    // The layer's pages: n of them, named "0", "1", ..., 48-pixel tabs.
    void show(int n)
    {
        removePages();
        pages.layer = &owner;
        pages.removeAllPages();
        for (int i = 0; i < n; ++i)
        {
            auto page = std::make_unique<SxMainTabComponent>(false, false);
            page->setName(juce::String(i));
            page->setTabImages(tabPicture(48), tabPicture(48), tabPicture(48));
            page->setName("Page " + juce::String(i));
            layerPages.push_back(std::move(page));
        }
        for (auto& page : layerPages)
            pages.addPage(page.get());
        pages.buildTabs();
        pages.selectPage(owner.remembered == -1 ? 0 : owner.remembered, false);
    }
    void removePages()
    {
        layerPages.clear(); // the layer deletes its pages first
    }
    // The colour painted at x, y of the bar.
    juce::Colour barColourAt(int x, int y)
    {
        juce::Image image(juce::Image::ARGB, tabBar.getWidth(), tabBar.getHeight(), true);
        juce::Graphics g(image);
        tabBar.paintEntireComponent(g, true);
        return image.getPixelAt(x, y);
    }

    FakeToolkitHost host;
    juce::Component effectControls;
    RememberingOwner owner;
    SxTabSegmentController tabBar;
    SxMainTabController pages;
    std::vector<std::unique_ptr<SxMainTabComponent>> layerPages;
};
} // namespace

TEST(SxTabSegmentControllerTest, TwoTabsStandInAHolderWithTheHighlightBehindTheSelectedOne)
{
    SxTabSegmentController bar;
    bar.centred = false;
    bar.setBounds(0, 0, 200, 30);
    bar.addTabButton(tabButton(48));
    bar.addTabButton(tabButton(48));
    EXPECT_EQ(bar.buttons[1]->getName(), "1");
    bar.buildTabBar();

    ASSERT_NE(bar.holder, nullptr);
    EXPECT_TRUE(bar.holder->isVisible());
    EXPECT_EQ(bar.holder->getWidth(), 2 * 24 + 2 * 14);
    EXPECT_EQ(bar.buttons[0]->getPosition(), juce::Point<int>(7, 3));
    EXPECT_EQ(bar.buttons[1]->getX(), 45);
    EXPECT_EQ(bar.selectedButton->getName(), "0");
    EXPECT_FALSE(interceptsClicks(*bar.buttons[0]));
    EXPECT_TRUE(interceptsClicks(*bar.buttons[1]));

    juce::Image image(juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g(image);
        bar.paintEntireComponent(g, true);
    }
    EXPECT_EQ(image.getPixelAt(0, 1), juce::Colour(52, 52, 52));
    EXPECT_EQ(image.getPixelAt(37, 28), juce::Colour(52, 52, 52));
    EXPECT_EQ(image.getPixelAt(38, 1).getAlpha(), 0);

    // Built once per filling.
    bar.buildTabBar();
    EXPECT_EQ(bar.getNumChildComponents(), 1);
    EXPECT_EQ(bar.holder->getNumChildComponents(), 2);

    // Out-of-range tabs are ignored; the last selection stands.
    bar.selectTab(-1, false, false);
    bar.selectTab(2, false, false);
    EXPECT_EQ(bar.selectedButton->getName(), "0");

    bar.removeAllTabs();
    EXPECT_EQ(bar.holder, nullptr);
    EXPECT_TRUE(bar.buttons.empty());

    // Centred: the holder stands in the middle of the bar.
    bar.centred = true;
    bar.addTabButton(tabButton(48));
    bar.addTabButton(tabButton(48));
    bar.buildTabBar();
    EXPECT_EQ(bar.holder->getX(), 100 - 38);
}

TEST(SxMainTabControllerTest, OnePageShowsNoTabsAndIsOpaque)
{
    EffectPanel panel;
    panel.show(1);
    EXPECT_FALSE(panel.tabBar.holder->isVisible());
    EXPECT_EQ(panel.barColourAt(5, 5).getAlpha(), 0);
    EXPECT_FLOAT_EQ(panel.layerPages[0]->getAlpha(), 1.0f);
    EXPECT_EQ(panel.layerPages[0]->getBounds(), juce::Rectangle<int>(0, 0, 256, 500));
    EXPECT_EQ(panel.pages.selectedIndex, 0);
    EXPECT_EQ(panel.owner.remembered, -1);
    EXPECT_EQ(panel.tabBar.buttons[0]->message, "Page 0");
}

TEST(SxMainTabControllerTest, ClickingATabShowsItsPageWithABubbleAndTheLayerRemembersIt)
{
    SxToolkitClock::set(0);
    EffectPanel panel;
    panel.show(2);
    CountingPageListener listener;
    panel.layerPages[1]->listener = &listener;
    const int mainChildren = panel.host.mainComponent.getNumChildComponents();

    click(*panel.tabBar.buttons[0]); // the selected tab takes no click
    EXPECT_EQ(panel.tabBar.lastMessage, nullptr);

    click(*panel.tabBar.buttons[1]);
    EXPECT_FLOAT_EQ(panel.layerPages[1]->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel.layerPages[0]->getAlpha(), 0.0f);
    EXPECT_EQ(panel.pages.selectedIndex, 1);
    EXPECT_EQ(panel.owner.remembered, 1);
    EXPECT_EQ(listener.names, juce::StringArray("Page 1"));

    // The bubble floats over the main component, 9 pixels above the tab.
    auto* message = panel.tabBar.lastMessage.getComponent();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->bubble, nullptr);
    EXPECT_EQ(message->bubble->getParentComponent()->getName(), "mainComponent");
    EXPECT_EQ(message->label->getText(), "Page 1");
    const auto tab = panel.host.mainComponent.getLocalArea(panel.tabBar.holder, panel.tabBar.buttons[1]->getBounds());
    EXPECT_EQ(message->bubble->getBottom(), tab.getY() - 9);
    EXPECT_EQ(message->bubble->getBounds().getCentreX(), tab.getCentreX());
    EXPECT_EQ(message->bubble->getWidth(), message->label->getTextWidth() + 30);

    // Fade in, hold, fade out, gone: 300, 1000, 300 and 50 ms.
    EXPECT_EQ(message->getTimerInterval(SxTabTextAnimationComponent::holdTimer), 1300);
    message->timerCallback(SxTabTextAnimationComponent::holdTimer);
    EXPECT_TRUE(message->fadingOut);
    EXPECT_FALSE(message->bubble->isVisible());
    EXPECT_EQ(message->getTimerInterval(SxTabTextAnimationComponent::goneTimer), 350);
    message->timerCallback(SxTabTextAnimationComponent::goneTimer);
    EXPECT_EQ(panel.tabBar.lastMessage, nullptr);

    // Shown again later, the layer's page comes back selected, without a bubble.
    const int childrenAfter = panel.host.mainComponent.getNumChildComponents();
    panel.show(2);
    EXPECT_EQ(panel.pages.selectedIndex, 1);
    EXPECT_FLOAT_EQ(panel.layerPages[1]->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel.layerPages[0]->getAlpha(), 0.0f);
    EXPECT_EQ(panel.tabBar.selectedButton->getName(), "1");
    EXPECT_EQ(panel.tabBar.lastMessage, nullptr);
    EXPECT_EQ(panel.host.mainComponent.getNumChildComponents(), childrenAfter);
    EXPECT_LE(childrenAfter, mainChildren + 1); // at most the fading picture
    SxToolkitClock::reset();
}

TEST(SxMainTabControllerTest, SelectionEdgesAndWhoDeletesPagesAndButtons)
{
    EffectPanel panel;
    panel.show(2);

    // Remember off (as after showing a layer) leaves the layer's choice alone.
    panel.pages.selectPage(1, false);
    EXPECT_EQ(panel.owner.remembered, -1);
    panel.pages.selectPageComponent(panel.layerPages[0].get());
    EXPECT_EQ(panel.pages.selectedIndex, 0);
    EXPECT_EQ(panel.owner.remembered, 0);

    // Emptied, the controller has nothing to select.
    panel.pages.removeAllPages();
    panel.pages.selectPageComponent(panel.layerPages[1].get());
    EXPECT_EQ(panel.pages.selectedIndex, -1);
    EXPECT_EQ(panel.pages.getNumChildComponents(), 0);
    EXPECT_TRUE(panel.tabBar.buttons.empty());

    // A page deletes a tab button it still owns when another replaces it, and
    // leaves alone the one the tab bar has taken.
    bool replacedDeleted = false, handedDeleted = false;
    auto page = std::make_unique<SxMainTabComponent>(false, false);
    EXPECT_EQ(page->getTabButton()->getName(), "SxHomeTabButton");
    page->setTabButton(new NotingButton(replacedDeleted));
    auto* handed = new NotingButton(handedDeleted);
    handed->setSize(24, 24);
    page->setTabButton(handed);
    EXPECT_TRUE(replacedDeleted);
    page->setName("Adjust");
    panel.pages.addPage(page.get());
    EXPECT_EQ(handed->message, "Adjust");
    page.reset();
    EXPECT_FALSE(handedDeleted);
    EXPECT_EQ(panel.pages.getNumChildComponents(), 0);
    panel.pages.removeAllPages();
    EXPECT_TRUE(handedDeleted);

    // The controller lets go of the pages it still shows when it goes.
    auto kept = std::make_unique<SxMainTabComponent>(false, true);
    {
        SxMainTabController controller;
        controller.addPage(kept.get());
    }
    EXPECT_EQ(kept->getParentComponent(), nullptr);
}

TEST(SxTabTextAnimationComponentTest, TheBubbleStaysInsideTheMainComponentAndFadesFromWhereItIs)
{
    SxToolkitClock::set(0);
    FakeToolkitHost host;
    juce::Component target;
    target.setBounds(1270, 100, 10, 10);
    host.mainComponent.addAndMakeVisible(target);

    for (const juce::String& text : {juce::String("Adjust"), juce::String::repeatedString("Wide ", 300)})
    {
        auto* message = new SxTabTextAnimationComponent();
        message->setMessage(text);
        message->placeAbove(&target, -5);
        if (message->bubble->getWidth() < 1280)
        {
            EXPECT_EQ(message->bubble->getRight(), 1280) << text;
        }
        else
        {
            EXPECT_EQ(message->bubble->getX(), 0);
        }
        EXPECT_EQ(message->bubble->getBottom(), 100 - 9);

        // Caught at 0.4, the bubble fades up from there, not from 0.
        message->bubble->setAlpha(0.4f);
        message->showMessage(300);
        SxToolkitClock::advance(10);
        message->animator.timerCallback();
        SxToolkitClock::advance(10);
        message->animator.timerCallback();
        EXPECT_GE(message->bubble->getAlpha(), 0.4f);
        delete message;
    }
    host.mainComponent.removeChildComponent(&target);
    for (auto* child : host.mainComponent.getChildren())
        if (child->getName() != "documentView")
            ADD_FAILURE() << "left on the main component: " << typeid(*child).name();
    SxToolkitClock::reset();
}

TEST(SxCircleTabsComponentTest, DotsStandCentredAndOneIsHighlighted)
{
    SxCircleTabsComponent dots(3);
    dots.buildDots();
    EXPECT_EQ(dots.dotHolder, nullptr); // no width yet
    dots.setBounds(0, 0, 200, 40);
    dots.buildDots();
    ASSERT_NE(dots.dotHolder, nullptr);
    EXPECT_EQ(dots.dotHolder->getName(), "circleTabHolderComponent");
    EXPECT_EQ(dots.dotHolder->getBounds(), juce::Rectangle<int>(100 - 18, 20 - 5, 36, 10));
    ASSERT_EQ(dots.dots.size(), 3u);
    EXPECT_EQ(dots.dots[1]->getBounds(), juce::Rectangle<int>(12, 0, 7, 7));

    // The highlighted dot is the turquoise one.
    auto centreOf = [&](size_t i) { return dots.dots[i]->getImage().getPixelAt(7, 7); };
    const auto active = centreOf(0);
    EXPECT_GT(active.getBlue(), active.getRed() + 50);
    EXPECT_NE(centreOf(1), active);
    dots.selectDot(2);
    EXPECT_EQ(centreOf(2), active);
    EXPECT_NE(centreOf(0), active);

    dots.setDotCount(5);
    EXPECT_EQ(dots.dots.size(), 5u);
    EXPECT_EQ(dots.getNumChildComponents(), 1);
    EXPECT_EQ(dots.dotHolder->getWidth(), 60);
}
