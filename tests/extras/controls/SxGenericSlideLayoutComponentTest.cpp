#include <gtest/gtest.h>

#include "extras/controls/SxGenericSlideLayoutComponent.h"
#include "tests/support/ComponentSearch.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxScroller.h"

namespace
{
// A slide-in panel in a 230-pixel column of a fake main component (1280 x
// 800) whose preset controls start at y 600; its list holds twelve 60-pixel
// content buttons that report to the component.
struct SlidePanelFixture
{
    SlidePanelFixture()
    {
        host.useScratchSettings();
        presets.setComponentID("presetControlComponent");
        presets.setBounds(1024, 600, 256, 200);
        host.mainComponent.addAndMakeVisible(presets);
        slide = std::make_unique<SxGenericSlideLayoutComponent>("slideLayout", "Choose Content");
        column.addAndMakeVisible(*slide);
        slide->setBounds(0, 0, 230, 31);
        for (int i = 0; i < 12; ++i)
        {
            auto* button = new juce::TextButton("content" + juce::String(i));
            button->setSize(200, 60);
            button->addListener(slide.get());
            slide->layoutController->addRow(button, false);
            contents.push_back(button);
        }
        slide->buildSlidePanel();
    }

    // Lets the running slide finish and fires the timer it started.
    void finishSlide(int timerId)
    {
        slide->animator.cancelAllAnimations(true);
        slide->timerCallback(timerId);
    }
    void open()
    {
        slide->togglePanel();
        finishSlide(GenericImageList::anchorTimer);
    }
    void close()
    {
        slide->animator.cancelAllAnimations(true);
        slide->timerCallback(GenericImageList::parkTimer);
        slide->timerCallback(GenericImageList::endModalTimer);
    }
    juce::Rectangle<int> panelBounds() const { return slide->slidePanel->getBounds(); }

    FakeToolkitHost host;
    juce::Component presets;
    juce::Component column;
    std::unique_ptr<SxGenericSlideLayoutComponent> slide;
    std::vector<juce::Button*> contents;
};
} // namespace

TEST(SxGenericSlideLayoutComponentTest, OpensBesideTheRightEdgeDownToThePresetControls)
{
    SlidePanelFixture f;
    EXPECT_EQ(f.slide->slidePanel->getParentComponent(), nullptr);
    f.slide->togglePanel();
    EXPECT_TRUE(f.slide->isOpen());
    EXPECT_EQ(f.host.modal, std::vector<juce::Component*>{f.slide->slidePanel});
    EXPECT_FALSE(f.host.lastAlertSound);
    // A second click while it slides in does nothing.
    f.slide->togglePanel();
    EXPECT_TRUE(f.slide->isOpen());
    EXPECT_TRUE(f.slide->animator.isAnimating(f.slide->slidePanel));

    f.finishSlide(GenericImageList::anchorTimer);
    EXPECT_EQ(f.panelBounds(), juce::Rectangle<int>(1280 - 256, 34, 306, 600 - 34 + 1));
    EXPECT_EQ(f.slide->handleButton->getName(), "ImageButtonOpened");

    // It follows the main window.
    f.host.mainComponent.setSize(1000, 700);
    f.presets.setTopLeftPosition(744, 500);
    EXPECT_EQ(f.panelBounds(), juce::Rectangle<int>(1000 - 256, 34, 306, 500 - 34 + 1));
}

TEST(SxGenericSlideLayoutComponentTest, ContentClickClosesUnlessAutoCloseIsOff)
{
    SlidePanelFixture f;
    EXPECT_TRUE(f.slide->autoCloseCheckbox->isChecked());
    f.open();
    f.slide->buttonClicked(f.contents[3]);
    EXPECT_FALSE(f.slide->isOpen());
    EXPECT_EQ(f.slide->handleButton->getName(), "ImageButtonClosed");
    EXPECT_TRUE(f.slide->isTimerRunning(GenericImageList::reportTimer));
    f.slide->stopTimer(GenericImageList::reportTimer);
    f.close();
    EXPECT_TRUE(f.host.modal.empty());
    EXPECT_EQ(f.slide->slidePanel->getParentComponent(), nullptr);

    // Clearing the box stores false at once; the next choice keeps it open.
    f.open();
    f.slide->autoCloseCheckbox->setChecked(false);
    f.slide->controlChanged(f.slide->autoCloseCheckbox);
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    EXPECT_FALSE(juce::PropertiesFile(f.host.settingsFile->getFile(), options).getBoolValue("shouldCloseImageList", true));
    f.slide->buttonClicked(f.contents[4]);
    EXPECT_TRUE(f.slide->isOpen());
    EXPECT_TRUE(f.slide->isUpdatePending());
    EXPECT_FALSE(f.slide->isTimerRunning(GenericImageList::reportTimer));
}

TEST(SxGenericSlideLayoutComponentTest, ReopenedListShowsThePlaceOfTheLastChoice)
{
    SlidePanelFixture f;
    f.open();
    f.slide->scroller->setViewPosition(0, 240);
    f.slide->buttonClicked(f.contents[6]);
    f.close();
    f.open();
    f.slide->scroller->setViewPosition(0, 0);
    // Scrolled away and closed with Close: the last choice's place returns.
    f.slide->buttonClicked(dynamic_cast<juce::Button*>(findDescendantNamed(*f.slide->slidePanel, "ImageListCancel")));
    f.close();
    f.open();
    EXPECT_EQ(f.slide->scroller->getViewPosition(), juce::Point<int>(0, 240));
}

TEST(SxGenericSlideLayoutComponentTest, DismissRequestClosesLikeTheCloseButton)
{
    SlidePanelFixture f;
    f.open();
    EXPECT_TRUE(sxDismiss(f.slide->slidePanel));
    EXPECT_FALSE(f.slide->isOpen());
    EXPECT_EQ(f.slide->handleButton->getName(), "ImageButtonClosed");
    f.close();
    EXPECT_TRUE(f.host.modal.empty());
}

// The panel is no child of the component: deleted while open or sliding, the
// component ends its modal state, takes it off the main component and deletes
// it with the rows (AddressSanitizer watches the rest).
TEST(SxGenericSlideLayoutComponentTest, DeletedWhileOpenTakesThePanelWithIt)
{
    for (bool sliding : {false, true})
    {
        SlidePanelFixture f;
        if (sliding)
            f.slide->togglePanel();
        else
            f.open();
        juce::Component::SafePointer<juce::Component> panel(f.slide->slidePanel), row(f.contents[0]);
        f.slide.reset();
        EXPECT_EQ(panel.getComponent(), nullptr);
        EXPECT_EQ(row.getComponent(), nullptr);
        EXPECT_TRUE(f.host.modal.empty());
        EXPECT_EQ(f.host.mainComponent.getNumChildComponents(), 2); // the document view and the preset controls
    }
    // The main component deletes the open panel first: the component lets it go.
    {
        SlidePanelFixture f;
        f.open();
        juce::Component::SafePointer<juce::Component> row(f.contents[0]);
        delete f.slide->slidePanel.getComponent();
        EXPECT_EQ(row.getComponent(), nullptr);
        f.slide->togglePanel();
        f.slide.reset();
    }
    // Never built: the rows' controller goes too.
    FakeToolkitHost host;
    SxGenericSlideLayoutComponent unbuilt("slideLayout", "Choose");
}
