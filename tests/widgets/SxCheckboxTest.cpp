#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// Records each report with the state the check box had when it came.
class RecordingOwner : public SxControlChangedCallback
{
public:
    void controlChanged(juce::Component* control) override
    {
        auto* box = dynamic_cast<SxCheckbox*>(control);
        reports.add(control->getName() + (box != nullptr && box->isChecked() ? ":on" : ":off"));
    }
    juce::StringArray reports;
};
} // namespace

TEST(SxCheckboxTest, EachClickFlipsTheStateBeforeTellingTheOwner)
{
    RecordingOwner owner;
    SxCheckbox box("showTooltips", "Show Tooltips", &owner);
    EXPECT_FALSE(box.isChecked());
    box.buttonClicked(box.button);
    box.buttonClicked(box.button);
    EXPECT_EQ(owner.reports.joinIntoString(","), "showTooltips:on,showTooltips:off");
    EXPECT_FALSE(box.isChecked());

    // setChecked tells no one, and setting the same state changes nothing.
    box.setChecked(true);
    box.setChecked(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(owner.reports.size(), 2);

    SxCheckbox silent("lock", "", nullptr);
    silent.buttonClicked(silent.button);
    EXPECT_TRUE(silent.isChecked());
}

TEST(SxCheckboxTest, LayoutOfBoxAndCaption)
{
    SxCheckbox box("useSaveLocationCheckbox", "Last Saved Location", nullptr);
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(0, 0, 190, 31));
    EXPECT_EQ(box.button->getName(), "useSaveLocationCheckbox");
    EXPECT_EQ(box.button->getBounds(), box.getLocalBounds());
    // The caption starts 32 pixels from the left and ends 32 before the right.
    EXPECT_EQ(box.label->getBounds(), juce::Rectangle<int>(32, 1, 126, 30));
    // The button lies above the caption and takes every click.
    EXPECT_EQ(box.getIndexOfChildComponent(box.button), box.getNumChildComponents() - 1);

    // The 32 x 32 box picture is drawn 31 x 31 at the left edge.
    paintedImage(*box.button);
    EXPECT_EQ(box.button->getImageBounds(), juce::Rectangle<int>(0, 0, 31, 31));

    box.fitWidthToCaption();
    EXPECT_EQ(box.getHeight(), 31);
    EXPECT_GT(box.getWidth(), 32 + 40);
    EXPECT_LT(box.getWidth(), 190);
}

TEST(SxCheckboxTest, ReplacedImagesShowFromTheNextChangeOn)
{
    SxCheckbox box("renderingModeCheckbox", "", nullptr);
    juce::Image unlocked(juce::Image::ARGB, 8, 8, true), locked(juce::Image::ARGB, 8, 8, true);
    box.uncheckedImage = unlocked;
    box.checkedImage = locked;
    EXPECT_EQ(box.button->getNormalImage(), sxInterfaceImage("check_box_square_inactive"));
    box.buttonClicked(box.button);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.button->getNormalImage(), locked);
    // Pressing previews the other state.
    EXPECT_EQ(box.button->getDownImage(), unlocked);
}
