/*
 * Opens the tips wizard over the fake share host and works it by its buttons, picture clicks, keys
 * and dropped files. The fixture supplies four plain pages and a host whose settings remember that
 * the tips were shown. When the wizard closes, it passes to the host, which keeps it alive, so the
 * tests may still ask it for its state. A case that needs a fresh start builds a new fixture.
 */
#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "panels/SxInfoWizardController.h"
#include "tests/panels/ShareTestSupport.h"
#include "widgets/SxImageButton.h"

namespace
{
struct WizardFixture
{
    FakeShareHost host;
    juce::Array<juce::Image> pages;

    WizardFixture()
    {
        for (int i = 0; i < 4; ++i)
        {
            juce::Image page(juce::Image::ARGB, 68, 47, true);
            // Red of 0, 60, 120 and 180 gives the four pages different colours.
            page.clear(page.getBounds(), juce::Colour::fromRGB((juce::uint8)(60 * i), 0, 0));
            pages.add(page);
        }
    }

    SxInfoWizardController* open(bool force, const juce::String& link = "infoPage")
    {
        return SxInfoWizardController::open(host, pages, "velumbraStartupTips", force, link, {680.0f, 477.0f});
    }

    // Writes one sign per dot: "=" if its middle pixel matches that of the first dot, "x" if not.
    // On page 0 the first dot is the odd one, giving "=xxx"; on page 3 the last is, giving "===x".
    // With pictures missing even the first dot yields "x", so that cannot pass for a match.
    static juce::String dots(const SxInfoWizardController& wizard)
    {
        juce::String text;
        for (auto* dot : wizard.pageDots)
        {
            const juce::Image picture = dot->getImage(), first = wizard.pageDots.getFirst()->getImage();
            const bool same = picture.isValid() && first.isValid() &&
                              picture.getPixelAt(picture.getWidth() / 2, picture.getHeight() / 2) ==
                                  first.getPixelAt(first.getWidth() / 2, first.getHeight() / 2);
            text << (same ? "=" : "x");
        }
        return text;
    }

    // Calls the handler with a hand-made event, so no window is needed. The wizard is both the
    // event's and the original component, which makes the point relative to it; only the height is
    // varied.
    static void clickPicture(SxInfoWizardController& wizard, int y)
    {
        const juce::Point<float> at(100.0f, (float)y);
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &wizard,
                                 &wizard, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(),
                                 1, false);
        wizard.mouseDown(e);
    }
};
} // namespace

// The first opening shows the tips and remembers that; the next one does not
// unless forced. Placed on the anchor, 35 taller than the pages.
TEST(SxInfoWizardController, OpensByItselfOnceAndWheneverForced)
{
    WizardFixture f;
    SxInfoWizardController* first = f.open(false);
    ASSERT_NE(first, nullptr);
    // The centre is half of the anchor's two texts, 550 and 380, which puts the corner at 210,
    // 150. The height is the page's 477 and 35 more for the button bar, 512.
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(1100 / 2 - 340, 760 / 2 - 230, 680, 512));
    EXPECT_EQ(describePlace(first->getParentComponent()), describePlace(&f.host.parent));
    EXPECT_EQ(f.host.modal, std::vector<juce::String>({"SxInfoWizardController"}));
    // The default asked for is true, so a false can only come from a value that the opening has
    // stored.
    EXPECT_FALSE(f.host.settings->getBoolValue(SxInfoWizardController::shouldOpenKey("velumbraStartupTips"), true));
    first->close();
    // A second close must do nothing: the host takes ownership in wizardClosed, so a repeated
    // report would have it delete the wizard twice.
    first->close();
    EXPECT_EQ(f.host.closedWizards.size(), 1u);
    EXPECT_EQ(f.host.ended.size(), 1u);

    EXPECT_EQ(f.open(false), nullptr);
    SxInfoWizardController* forced = f.open(true);
    ASSERT_NE(forced, nullptr);
    // Ends the wizard just as close does, with the same report to the host.
    forced->dismiss();
    EXPECT_EQ(f.host.closedWizards.size(), 2u);
    EXPECT_TRUE(f.host.closedWizards.back()->isClosed());
}

// The arrows page through and disable themselves at the ends; the dots follow;
// a click on the picture turns the page and on the last page closes; clicks
// in the button bar do nothing.
TEST(SxInfoWizardController, PagesWithTheArrowsAndClosesFromTheLastPage)
{
    WizardFixture f;
    SxInfoWizardController& wizard = *f.open(true);
    EXPECT_FALSE(wizard.leftButton->isEnabled());
    EXPECT_EQ(WizardFixture::dots(wizard), "=xxx");
    // Called directly, this gets past the disabled button, so the handler itself has to stop at
    // the first page. The same is tried at the last page further down.
    wizard.buttonClicked(wizard.leftButton);
    EXPECT_EQ(wizard.getCurrentPage(), 0);
    for (int i = 0; i < 3; ++i)
        wizard.buttonClicked(wizard.rightButton);
    EXPECT_EQ(wizard.getCurrentPage(), 3);
    EXPECT_FALSE(wizard.rightButton->isEnabled());
    EXPECT_TRUE(wizard.leftButton->isEnabled());
    wizard.buttonClicked(wizard.rightButton);
    EXPECT_EQ(wizard.getCurrentPage(), 3);
    EXPECT_EQ(WizardFixture::dots(wizard), "===x");
    wizard.buttonClicked(wizard.leftButton);
    EXPECT_EQ(wizard.getCurrentPage(), 2);

    // y = 502 lies in the bottom 35 of the 512 pixels, from 477 on, which is the button bar.
    WizardFixture::clickPicture(wizard, 512 - 10);
    EXPECT_EQ(wizard.getCurrentPage(), 2);
    // This click only turns from page 2 to page 3; it takes another one, made on the last page, to
    // close.
    WizardFixture::clickPicture(wizard, 100);
    EXPECT_EQ(wizard.getCurrentPage(), 3);
    EXPECT_FALSE(wizard.isClosed());
    WizardFixture::clickPicture(wizard, 100);
    EXPECT_TRUE(wizard.isClosed());
    EXPECT_EQ(f.host.closedWizards.size(), 1u);
}

// Escape closes the tour on any page, as it would any modal pop-up; other
// keys are left to the main component.
TEST(SxInfoWizardController, EscapeClosesItOnAnyPage)
{
    // The first, a middle and the last page.
    for (const int page : {0, 2, 3})
    {
        SCOPED_TRACE(page);
        WizardFixture f;
        SxInfoWizardController& wizard = *f.open(true);
        for (int i = 0; i < page; ++i)
            wizard.buttonClicked(wizard.rightButton);
        EXPECT_FALSE(wizard.keyPressed(juce::KeyPress('a')));
        EXPECT_FALSE(wizard.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
        EXPECT_FALSE(wizard.isClosed());
        EXPECT_TRUE(wizard.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
        EXPECT_TRUE(wizard.isClosed());
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(f.host.ended, std::vector<juce::String>({"SxInfoWizardController"}));
        EXPECT_EQ(f.host.closedWizards.size(), 1u);
    }
}

// "More Info..." opens the product information for infoPage in any case, any
// other link in the browser, and is missing without a link. A dropped file
// closes the wizard and goes on to the main component.
TEST(SxInfoWizardController, OpensItsLinkAndHandsOnDroppedFiles)
{
    const struct
    {
        const char* link;
        int infoShown;
        int opened;
    } cases[] = {{"INFOPAGE", 1, 0}, {"https://dovomar.example/tips", 0, 1}, {"", 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.link);
        WizardFixture f;
        SxInfoWizardController& wizard = *f.open(true, c.link);
        EXPECT_EQ(wizard.urlButton->isVisible(), juce::String(c.link).isNotEmpty());
        // With an empty link the button is hidden and not pressed, so both counts stay at 0.
        if (wizard.urlButton->isVisible())
            wizard.buttonClicked(wizard.urlButton);
        EXPECT_EQ(f.host.infoShown, c.infoShown);
        EXPECT_EQ(f.host.opened.size(), c.opened);
        EXPECT_EQ(wizard.getCurrentPage(), 0);
        // Closing hands the wizard to the host, which frees it together with the fixture.
        wizard.close();
    }

    WizardFixture f;
    SxInfoWizardController& wizard = *f.open(true);
    // The host accepts exactly one file, and the wizard's answer follows that rule.
    EXPECT_TRUE(wizard.isInterestedInFileDrag({"/photos/a.jpg"}));
    EXPECT_FALSE(wizard.isInterestedInFileDrag({"/photos/a.jpg", "/photos/b.jpg"}));
    wizard.filesDropped({"/photos/a.jpg"}, 40, 50);
    EXPECT_TRUE(wizard.isClosed());
    EXPECT_EQ(f.host.dropped, juce::StringArray({"/photos/a.jpg"}));
    // The point arrives as it was given, not shifted by the wizard's own place at 210, 150.
    EXPECT_EQ(f.host.dropPoint, juce::Point<int>(40, 50));
}
