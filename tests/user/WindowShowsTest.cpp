// What the product's window shows, as the X server shows it: a tooltip only
// for what is under the pointer, nothing left of a menu or an alert once it
// closes, the painting unchanged behind a dialog, the success notice with
// the information icon, and the tips tour in one place.
#include <gtest/gtest.h>

#include <functional>

#include "app/GenericAppDocument.h"
#include "app/SxFileDialog.h"
#include "tests/user/ProductWindow.h"

namespace
{
class WindowShowsTest : public testing::Test
{
protected:
    ScratchFolder scratch;
    UserInput user;
};

juce::Component* findShownDesktopComponent(const std::function<bool(juce::Component&)>& wanted)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* component = desktop.getComponent(i); component != nullptr && component->isVisible())
            if (wanted(*component))
                return component;
    return nullptr;
}

juce::TooltipWindow* shownTooltip()
{
    return dynamic_cast<juce::TooltipWindow*>(findShownDesktopComponent(
        [](juce::Component& c) { return dynamic_cast<juce::TooltipWindow*>(&c) != nullptr; }));
}

// The framework's pop-up menu window (named "menu").
juce::Component* shownMenu()
{
    return findShownDesktopComponent([](juce::Component& c) { return c.getName() == "menu"; });
}

juce::Component* findNamed(juce::Component& root, const juce::String& name)
{
    if (root.getName() == name)
        return &root;
    for (auto* child : root.getChildren())
        if (auto* found = findNamed(*child, name))
            return found;
    return nullptr;
}

// Clicks the menu bar's title; true when its menu opened.
bool openMenu(UserInput& user, ProductWindow& product, const juce::String& title)
{
    auto* bar = dynamic_cast<juce::MenuBarComponent*>(product.getWindow().getMenuBarComponent());
    if (bar == nullptr)
        return false;
    const juce::StringArray titles = product.component().getMenuBarNames();
    int x = 0;
    for (int i = 0; i < titles.size(); ++i)
    {
        const int width = bar->getLookAndFeel().getMenuBarItemWidth(*bar, i, titles[i]);
        if (titles[i] == title)
        {
            user.click(*bar, {x + width / 2, bar->getHeight() / 2});
            return UserInput::waitFor([] { return shownMenu() != nullptr; }, 3000);
        }
        x += width;
    }
    return false;
}

// Clicks the item of the open menu; false when there is no such item.
bool chooseMenuItem(UserInput& user, const juce::String& text)
{
    auto* menu = shownMenu();
    if (menu == nullptr)
        return false;
    for (auto* item : menu->getChildren())
        if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
        {
            user.moveTo(*item);
            UserInput::settle(150);
            user.click(*item);
            return true;
        }
    return false;
}

// The share of the area's pixels where the screen differs from the window's
// own rendering of it (by more than a little in any channel).
double differingShare(UserInput& user, juce::Component& window, juce::Rectangle<int> screenArea)
{
    const auto local = window.getLocalArea(nullptr, screenArea).getIntersection(window.getLocalBounds());
    if (local.isEmpty())
        return 0.0;
    const juce::Image rendered = window.createComponentSnapshot(local, true, 1.0f);
    const juce::Image shown = user.grabScreen(window.localAreaToGlobal(local));
    if (shown.getWidth() != rendered.getWidth() || shown.getHeight() != rendered.getHeight())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
        {
            const juce::Colour a = shown.getPixelAt(x, y), b = rendered.getPixelAt(x, y);
            if (std::abs(a.getRed() - b.getRed()) > 40 || std::abs(a.getGreen() - b.getGreen()) > 40 ||
                std::abs(a.getBlue() - b.getBlue()) > 40)
                ++differing;
        }
    return (double)differing / (double)(shown.getWidth() * shown.getHeight());
}

// The share of pixels that differ between two grabs of one size.
double changedShare(const juce::Image& before, const juce::Image& after)
{
    if (before.getBounds() != after.getBounds() || before.getWidth() * before.getHeight() == 0)
        return 1.0;
    int changed = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            if (before.getPixelAt(x, y) != after.getPixelAt(x, y))
                ++changed;
    return (double)changed / (double)(before.getWidth() * before.getHeight());
}

juce::AlertWindow* shownAlert()
{
    return dynamic_cast<juce::AlertWindow*>(UserInput::topModal());
}
} // namespace

// The pointer stands where Xvfb starts it, mid-screen over the painting, while
// the window opens (a second start: no tips tour) and the panels slide in
// under it; no tip shows until the pointer is over a control that has one,
// and the tip goes when it leaves.
TEST_F(WindowShowsTest, ATooltipShowsOnlyForWhatIsUnderThePointer)
{
    ASSERT_TRUE(user.isReady());
    const juce::File photo = scratch.file("small.png");
    ASSERT_NE(ProductWindow::openOnSamplePhoto(user, photo, 451, 300), nullptr) << "the first start";
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    user.moveTo(screen.getCentre());
    UserInput::settle(100);

    ProductWindow product(photo);
    ASSERT_TRUE(product.waitUntilIdle());
    ASSERT_TRUE(product.component().getShareFeature().getTipsWizard() == nullptr) << "a second start shows the tips tour";
    UserInput::settle(2500);
    EXPECT_TRUE(shownTooltip() == nullptr) << "a tip shows with the pointer over the painting";

    auto* zoomIn = findNamed(product.component(), "zoomInButton");
    ASSERT_TRUE(zoomIn != nullptr);
    user.moveTo(*zoomIn, {zoomIn->getWidth() / 2 - 2, zoomIn->getHeight() / 2});
    UserInput::settle(60);
    user.moveTo(*zoomIn);
    ASSERT_TRUE(UserInput::waitFor([] { return shownTooltip() != nullptr; }, 4000)) << "no tip over the zoom button";
    EXPECT_LT(shownTooltip()->getScreenBounds().getCentre().getDistanceFrom(zoomIn->getScreenBounds().getCentre()),
              400);

    user.moveTo(*product.component().getDocumentViewComponent());
    EXPECT_TRUE(UserInput::waitFor([] { return shownTooltip() == nullptr; }, 3000))
        << "the tip stays after the pointer left the button";
    UserInput::settle(1500);
    EXPECT_TRUE(shownTooltip() == nullptr);
}

// One window with a small photo (the working image is larger than the photo,
// so the view shows it scaled down): the cases follow each other on it.
TEST_F(WindowShowsTest, WhatClosesIsRepaintedAwayAndTheViewKeepsItsPicture)
{
    ASSERT_TRUE(user.isReady());
    const juce::File photo = scratch.file("small.png");
    ASSERT_TRUE(ProductWindow::writeSamplePhoto(photo, 451, 300));
    ProductWindow product(photo);
    ASSERT_TRUE(product.waitUntilIdle());
    auto tipsTour = [&] { return product.component().getShareFeature().getTipsWizard(); };
    ASSERT_TRUE(UserInput::waitFor([&] { return tipsTour() != nullptr; }, 5000));
    UserInput::settle(1800); // the delayed fit and the panels' slide
    const auto startupTipsArea = tipsTour()->getScreenBounds();
    ASSERT_TRUE(product.closeStartupTips(user));
    ASSERT_TRUE(product.waitUntilIdle());

    auto& window = product.getWindow();
    auto& view = *product.component().getDocumentViewComponent();

    {
        SCOPED_TRACE("the save dialog over the painting");
        // The view's left strip stays uncovered by the centred dialog.
        const auto strip = view.getScreenBounds().withWidth(60).reduced(0, 20);
        const float zoom = view.getZoom();
        const auto displayed = view.getDisplayedRectangle();
        const juce::Image before = user.grabScreen(strip);
        user.moveTo(view, {20, view.getHeight() / 2});
        user.key(juce::KeyPress('s', juce::ModifierKeys::commandModifier, 0));
        ASSERT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) != nullptr; },
                                       5000));
        user.moveTo(view, {30, view.getHeight() / 2 + 10});
        UserInput::settle(800);
        EXPECT_EQ(view.getZoom(), zoom);
        EXPECT_EQ(view.getDisplayedRectangle(), displayed);
        EXPECT_LT(changedShare(before, user.grabScreen(strip)), 0.05) << "the painting changed behind the dialog";
        user.key(juce::KeyPress(juce::KeyPress::escapeKey));
        ASSERT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) == nullptr; },
                                       5000));
        UserInput::settle(300);
    }

    {
        SCOPED_TRACE("the Help menu, then the About box it opens");
        ASSERT_TRUE(openMenu(user, product, "Help"));
        const auto menuArea = shownMenu()->getScreenBounds();
        ASSERT_TRUE(chooseMenuItem(user, "About " + product.component().getAppName()));
        UserInput::settle(600);
        EXPECT_TRUE(shownMenu() == nullptr);
        EXPECT_LT(differingShare(user, window, menuArea), 0.02) << "the menu's paint stays";
        user.key(juce::KeyPress(juce::KeyPress::escapeKey));
        UserInput::settle(400);
    }

    {
        SCOPED_TRACE("the Default Settings notice");
        ASSERT_TRUE(openMenu(user, product, "Help"));
        ASSERT_TRUE(chooseMenuItem(user, "Define Current Settings as Defaults"));
        ASSERT_TRUE(UserInput::waitFor([] { return shownAlert() != nullptr; }, 3000));
        auto* alert = shownAlert();
        EXPECT_EQ(alert->getName(), "Default Settings");
        EXPECT_EQ(alert->getAlertType(), juce::MessageBoxIconType::InfoIcon) << "a success shows a warning sign";
        const auto alertArea = alert->getScreenBounds();
        auto* ok = findNamed(*alert, "OK");
        ASSERT_TRUE(ok != nullptr);
        user.click(*ok);
        ASSERT_TRUE(UserInput::waitFor([] { return shownAlert() == nullptr; }, 3000));
        UserInput::settle(300);
        EXPECT_LT(differingShare(user, window, alertArea), 0.02) << "the notice's paint stays";
    }

    {
        SCOPED_TRACE("the tips tour from the Help menu stands where the start-up one stood");
        ASSERT_TRUE(openMenu(user, product, "Help"));
        ASSERT_TRUE(chooseMenuItem(user, "Product Tips"));
        ASSERT_TRUE(UserInput::waitFor([&] { return tipsTour() != nullptr && tipsTour()->isShowing(); }, 3000));
        EXPECT_EQ(tipsTour()->getScreenBounds().toString(), startupTipsArea.toString());
        ASSERT_TRUE(product.closeStartupTips(user));
    }
}

// Tab hides both side panels, Ctrl+0 fits the painting to the wider view,
// Tab brings the panels back: the fitted painting fits the narrower view
// again instead of running under the panels.
TEST_F(WindowShowsTest, AFittedPaintingFollowsTheSpaceTheViewHas)
{
    ASSERT_TRUE(user.isReady());
    const auto opened = ProductWindow::openOnSamplePhoto(user, scratch.file("wide.png"), 900, 600);
    ASSERT_NE(opened, nullptr);
    ProductWindow& product = *opened;
    GenericAppComponent& c = product.component();
    GenericAppDocument& view = *c.getDocumentViewComponent();

    // The painting's rectangle in the view.
    const auto shown = [&view] {
        const auto topLeft = view.imageToViewPoint(juce::Point<float>(0.0f, 0.0f));
        const auto bottomRight =
            view.imageToViewPoint(juce::Point<float>((float)view.getImageWidth(), (float)view.getImageHeight()));
        return juce::Rectangle<float>(topLeft, bottomRight);
    };
    const auto settled = [&] {
        return UserInput::waitFor([&] { return !c.areSidePanelsSliding(); }, 10000) && (UserInput::settle(600), true);
    };

    user.moveTo(view);
    user.key(juce::KeyPress(juce::KeyPress::tabKey));
    ASSERT_TRUE(settled());
    const int wideWidth = view.getWidth();
    user.key(juce::KeyPress('0', juce::ModifierKeys::commandModifier, 0));
    ASSERT_TRUE(settled());
    const float wideZoom = view.getZoom();
    user.key(juce::KeyPress(juce::KeyPress::tabKey));
    ASSERT_TRUE(settled());

    ASSERT_LT(view.getWidth(), wideWidth) << "the panels came back";
    EXPECT_LT(view.getZoom(), wideZoom);
    EXPECT_TRUE(view.getLocalBounds().toFloat().contains(shown())) << shown().toString() << " in "
                                                                   << view.getLocalBounds().toString();
}
