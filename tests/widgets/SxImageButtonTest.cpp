/*
 * Checks the image buttons and a tiled strip by painting them off screen and by calling their
 * mouse and drop handlers directly. The tests use plain one-colour images, so a pixel's colour
 * tells which image was drawn there and scaling cannot blur the answer. Sizes, badge state, drop
 * handling and reports to the fake host are read straight after each call, without a running
 * message loop.
 */
#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
juce::Image solidImage(int w, int h, juce::Colour colour = juce::Colours::red)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    image.clear(image.getBounds(), colour);
    return image;
}

class RecordingDropListener : public SxFileDropListener
{
public:
    void fileDropped(const juce::String& fullPath) override { paths.add(fullPath); }
    juce::StringArray paths;
};
} // namespace

TEST(SxNotifyButtonTest, CountIsClampedToOneDigitAndTheBadgeShowsOnlyForNonZero)
{
    SxNotifyButton button("newsButton", solidImage(48, 48), "News");
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(0, 0, 51, 30));
    // The badge sits in the lower right corner, 16 x 16.
    EXPECT_EQ(button.badge->getBounds(), juce::Rectangle<int>(35, 14, 16, 16));
    EXPECT_FALSE(button.badge->isVisible());

    struct Case
    {
        int count;
        const char* shown;
        bool badge;
    };
    // The badge follows the clamped count, so -3 becomes 0 and hides it. The order matters as
    // well: the badge is showing after 4, so the third case proves that it is really taken away.
    for (const auto& c : {Case{12, "9", true}, Case{4, "4", true}, Case{-3, "0", false}, Case{0, "0", false}})
    {
        button.setCount(c.count);
        EXPECT_EQ(button.numberLabel->getText(), c.shown) << c.count;
        EXPECT_EQ(button.badge->isVisible(), c.badge) << c.count;
        EXPECT_EQ(button.numberLabel->isVisible(), c.badge) << c.count;
    }
}

TEST(SxImageButtonTest, ScaleToFillCoversTheButtonWhereThePlainButtonFitsInside)
{
    struct Case
    {
        int imageW, imageH, buttonW, buttonH;
        juce::Rectangle<int> fill, fit;
    };
    // Filling uses the larger scale and fitting the smaller. For a 100 x 100 image in a 200 x 100
    // button, filling doubles it to 200 x 200 and centres it at y = (100 - 200) / 2 = -50, while
    // fitting keeps its size and centres it at x = 50.
    for (const auto& c : {Case{100, 100, 200, 100, {0, -50, 200, 200}, {50, 0, 100, 100}},
                          Case{100, 50, 100, 100, {-50, 0, 200, 100}, {0, 25, 100, 50}}})
    {
        SxScaleToFillImageButton fill("thumb", nullptr, false);
        SxImageButton fit("plain");
        // The cast gives both list entries the same pointer type, without which the braced list
        // has no single element type.
        for (SxImageButton* button : {(SxImageButton*)&fill, &fit})
        {
            const auto image = solidImage(c.imageW, c.imageH);
            button->setImages(false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
            button->setSize(c.buttonW, c.buttonH);
            // The image rectangle is read only after a paint at the final size.
            paintedImage(*button);
        }
        EXPECT_EQ(fill.getImageBounds(), c.fill);
        EXPECT_EQ(fit.getImageBounds(), c.fit);
    }
}

TEST(SxImageButtonTest, DropsAreTakenForPhotoEndingsAndTheFirstPhotoIsHandedOver)
{
    RecordingDropListener listener;
    SxScaleToFillImageButton accepting("thumb", &listener, true);
    SxScaleToFillImageButton refusing("thumb", &listener, false);

    EXPECT_TRUE(accepting.isInterestedInFileDrag({"/photos/holiday.Tiff"}));
    EXPECT_TRUE(accepting.isInterestedInFileDrag({"/notes.txt", "/a.jpeg"}));
    EXPECT_FALSE(accepting.isInterestedInFileDrag({"/photos/scan.bmp"}));
    EXPECT_FALSE(refusing.isInterestedInFileDrag({"/photos/holiday.jpg"}));

    // The drop was accepted for the photo, so the photo is handed over, not
    // the first file of the drop.
    accepting.filesDropped({"/notes.txt", "/photos/holiday.PNG", "/b.jpg"}, 0, 0);
    EXPECT_EQ(listener.paths, juce::StringArray("/photos/holiday.PNG"));

    // A drop on a button with a null listener must simply do nothing.
    SxScaleToFillImageButton withoutListener("thumb", nullptr, true);
    withoutListener.filesDropped({"/a.jpg"}, 0, 0);
}

TEST(SxThreeImageButtonTest, LabelOnlyWithTextAndDisabledFilledButtonShowsTheOutline)
{
    SxThreeImageButton plain("cancelButton", "", false);
    EXPECT_EQ(plain.getLabel(), nullptr);

    SxThreeImageButton filled("editSigButton", "Edit", true);
    ASSERT_NE(filled.getLabel(), nullptr);
    EXPECT_EQ(filled.getLabel()->getName(), "editSigButtonlabel");
    // Both flags start as true, so the check fails if the call does not write them. The label has
    // to let clicks through to the button beneath it.
    bool clicks = true, childClicks = true;
    filled.getLabel()->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks);
    // Comparing two juce::Image objects tests whether they share the same pixel data, not whether
    // they look alike, so this also relies on sxInterfaceImage handing out the same image again.
    EXPECT_EQ(filled.leftImage, sxInterfaceImage("Button_Cyan_Left_Active"));
    filled.setEnabled(false);
    EXPECT_EQ(filled.leftImage, sxInterfaceImage("Button_Cyan_Left"));
    EXPECT_EQ(filled.middleImage, sxInterfaceImage("Button_Cyan_Center"));
    filled.setEnabled(true);
    EXPECT_EQ(filled.rightImage, sxInterfaceImage("Button_Cyan_Right_Active"));
}

TEST(SxThreeImageButtonTest, SlicesJoinWithoutSeams)
{
    for (bool filledLook : {false, true})
    {
        SxThreeImageButton button("b", "", filledLook);
        button.setSize(120, 27);
        const auto image = paintedImage(button);
        // The row that crosses the caps' straight edges: the outline's top
        // row, or the middle of a filled button.
        const int y = filledLook ? 13 : 0;
        int low = 255, high = 0;
        // Six pixels at either end are left out, and the rest of the row is searched for its
        // weakest and strongest alpha.
        for (int x = 6; x < 114; ++x)
        {
            const int alpha = image.getPixelAt(x, y).getAlpha();
            low = std::min(low, alpha);
            high = std::max(high, alpha);
        }
        // Evenness alone would also hold for an empty row, so the first check demands that
        // something is drawn. The second finds a seam: a dip from 200 to 180 would pass the first
        // and fail here.
        EXPECT_GT(low, 150) << filledLook;
        EXPECT_LE(high - low, 12) << filledLook;
        // Inside an outlined button nothing is drawn.
        if (!filledLook)
        {
            EXPECT_EQ(image.getPixelAt(60, 13).getAlpha(), 0);
        }
    }
}

TEST(SxMainMenuButtonTest, AReportedPressTellsTheMainComponentOnDownUpAndExit)
{
    FakeToolkitHost host;
    SxMainMenuButton button("originalButton", solidImage(48, 48), "Hold down");
    const auto event = mouseEventAt(button, {10.0f, 10.0f});

    button.mouseDown(event);
    button.mouseUp(event);
    EXPECT_TRUE(host.changedNames.isEmpty()) << "without reportsPress only the framework handles the mouse";

    button.reportsPress = true;
    button.mouseDown(event);
    EXPECT_TRUE(button.isPressed());
    button.mouseUp(event);
    // Releasing the mouse is reported but leaves the button pressed; only the exit ends the press.
    EXPECT_TRUE(button.isPressed());
    button.mouseExit(event);
    EXPECT_FALSE(button.isPressed());
    button.mouseExit(event);
    // The three reports come from the press, the release and the first exit. The second exit finds
    // nothing pressed and adds none.
    EXPECT_EQ(host.changedNames.joinIntoString(","), "originalButton,originalButton,originalButton");

    host.changedNames.clear();
    button.setEnabled(false);
    button.mouseDown(event);
    EXPECT_TRUE(host.changedNames.isEmpty());
}

TEST(HorizontalTileComponentTest, EndsAtHalfWidthAndTheMiddleStretched)
{
    HorizontalTileComponent strip(solidImage(52, 54, juce::Colours::red), solidImage(118, 54, juce::Colours::green),
                                  solidImage(52, 54, juce::Colours::blue));
    strip.setSize(200, 27);
    const auto image = paintedImage(strip);
    // An end image 52 wide is drawn at half size, 26 pixels. The left end covers x 0 to 25 and the
    // right one starts at 200 - 26 = 174, so the middle is stretched over the 148 pixels from 26
    // to 173. The checks sit on both sides of each joint.
    EXPECT_EQ(image.getPixelAt(25, 13), juce::Colours::red);
    EXPECT_EQ(image.getPixelAt(26, 13), juce::Colour(juce::Colours::green));
    EXPECT_EQ(image.getPixelAt(173, 13), juce::Colour(juce::Colours::green));
    EXPECT_EQ(image.getPixelAt(174, 13), juce::Colours::blue);
}
