// Sticker items: the bubble's defaults, the saved state and its rescale into
// another working image, hostile stored values, the bubble text picture, the
// editor's controls and its call-out, and copies.
#include <chrono>

#include "tests/tools/CanvasPointerFixture.h"
#include "tests/widgets/FakeToolkitHost.h"

#include "extras/tools/SxBubbleItem.h"
#include "extras/tools/SxFunItem.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SegmentController.h"
#include "widgets/SxComboBox.h"

namespace
{
constexpr SxRgbaPixel paperWhite{255, 255, 255, 255};

// Records when its editor closes, and whether the box was gone by then.
struct RecordingBubble : SxBubbleItem
{
    // Asks for the editor's state inside the callback, because the order matters: the box has to
    // be gone before the item announces that it closed.
    void editorClosed() override { closings.push_back(isEditorShown() ? "box still there" : "closed"); }
    std::vector<std::string> closings;
};

struct StickerItems : CanvasPointerFixture
{
    StickerItems()
    {
        // A fixed seed makes the randomly drawn greetings and fonts the same on each run.
        SxSystemRandom::setSeed(54);
        view.imageWidth = 1000;
        view.imageHeight = 500;
        // The working image has the view's size, so places saved and loaded here need no rescaling
        // unless a test swaps it.
        host.workingImage = &working;
    }

    // A paperWhite bubble picture with its text box inset by 10 pixels.
    template <class Item = SxBubbleItem>
    std::unique_ptr<Item> bubble(int w = 300, int h = 200)
    {
        auto item = std::make_unique<Item>();
        item->view = &view;
        item->image = new SxImageRgbaBytes(w, h);
        item->image->fill(paperWhite);
        // The box's edges count as part of it, so the right edge is w - 11. At width 300 it covers
        // 10 .. 289, leaving 10 pixels free on either side.
        item->textBox = SxFloatRect(10.0f, 10.0f, (float)w - 11.0f, (float)h - 11.0f);
        item->center = {500.0f, 250.0f};
        item->scale = {(float)w, (float)h};
        // Comes last so that it works from the finished picture, centre and size.
        item->update();
        return item;
    }

    // Counts the dark pixels on one side of the rectangle, either within it or outside it, with
    // its edges counted as inside. The red channel is enough because the text is black on white;
    // faint edge pixels of 128 and above are not counted.
    static int darkPixels(const SxImageRgbaBytes& image, SxFloatRect inside, bool countInside)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const bool in = x >= inside.left && x <= inside.right && y >= inside.top && y <= inside.bottom;
                if (in == countInside && image.getPixel(x, y).red < 128)
                    ++n;
            }
        return n;
    }

    FakeToolkitHost toolkit;
    SxImageRgbaBytes working{1000, 500};
};
} // namespace

TEST_F(StickerItems, ANewBubbleGreetsCentredInOpaqueBlackInAFontBeforeTheLast)
{
    const juce::StringArray greetings{"Aha!", "Yes!", "Huh?", "Hey", "Hi", "Whats Up?", "Cool Beans", "Sup?"};
    juce::StringArray seen;
    for (int i = 0; i < 40; ++i)
    {
        SxBubbleItem item;
        EXPECT_TRUE(greetings.contains(item.text)) << item.text;
        seen.addIfNotAlreadyThere(item.text);
        EXPECT_EQ(item.alignmentMode, 1);
        EXPECT_EQ(item.textColour.toWord(), (SxRgbaPixel{255, 0, 0, 0}).toWord());
        // With a single font there is none before the last, so the check applies only to longer
        // lists.
        if (item.getNumFonts() > 1)
        {
            EXPECT_LT(item.currentSelectedFont, item.getNumFonts() - 1);
        }
        // Combo box ids start at 1, since JUCE uses 0 for no selection, so the id is the font's
        // index plus one.
        EXPECT_EQ(item.fontComboBox->getSelectedId(), item.currentSelectedFont + 1);
    }
    EXPECT_GT(seen.size(), 3); // drawn at random, not one fixed greeting
    EXPECT_EQ(SxBubbleItem().getTypeName(), "BubbleItem");
    EXPECT_EQ(SxFunItem().getTypeName(), "FunItem");
}

TEST_F(StickerItems, TheStateRoundTripsAndNamesTheFileOnlyWhenThereIsOne)
{
    auto item = bubble();
    item->text = "Seen";
    item->alignmentMode = 2;
    item->textColour = SxRgbaPixel{200, 10, 20, 30};
    item->isCurrentlyLocked = true;
    item->orientation = 0.5;
    SxPropertySet set;
    item->writeToState(set);
    EXPECT_FALSE(set.containsKey("placementImageFileName"));

    item->imageFileName = "bubble-7.png";
    // Writes into the same set again, now adding the file name to the values already there.
    item->writeToState(set);
    RecordingBubble back;
    back.loadState(set);
    EXPECT_EQ(back.imageFileName, "bubble-7.png");
    EXPECT_EQ(back.text, "Seen");
    EXPECT_EQ(back.alignmentMode, 2);
    EXPECT_EQ(back.textColour.toWord(), item->textColour.toWord());
    EXPECT_TRUE(back.isCurrentlyLocked);
    // The frame saved with the state matches the current working image, so centre and size return
    // unscaled.
    EXPECT_FLOAT_EQ(back.center.x, 500.0f);
    EXPECT_FLOAT_EQ(back.scale.y, 200.0f);
    EXPECT_NEAR(back.orientation, 0.5, 1e-6);
}

TEST_F(StickerItems, ReadingIntoAnotherWorkingImageFitsAndCentresTheSavedFrame)
{
    SxFunItem item;
    item.center = {500.0f, 250.0f};
    item.scale = {100.0f, 60.0f};
    SxPropertySet set;
    item.writeToState(set); // in 1000 x 500

    SxImageRgbaBytes square(500, 500);
    // Swapping the working image between saving and loading is what triggers the rescale.
    host.workingImage = &square;
    SxFunItem back;
    back.loadState(set);
    // The saved 1000 x 500 frame fits into 500 x 500 at the smaller ratio, 0.5, so 100 x 60
    // becomes 50 x 30. The fitted frame is 500 x 250 and sits 125 down, so the centre lands at
    // (250, 125 + 125).
    EXPECT_FLOAT_EQ(back.scale.x, 50.0f);
    EXPECT_FLOAT_EQ(back.scale.y, 30.0f);
    EXPECT_FLOAT_EQ(back.center.x, 250.0f);
    EXPECT_FLOAT_EQ(back.center.y, 250.0f);
}

// Damaged or hostile sets: no division by a missing frame, no infinite or
// negative sizes, no colour outside a byte, no line breaks, no font past the
// list, and a huge set loads quickly into a bounded item.
TEST_F(StickerItems, DamagedStoredValuesLoadAsSoundOnes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        float frameW, frameH, sx, sy, cx, cy;
        bool withWorkingImage;
        // The size and centre expected after loading. The other values are what the set stores.
        SxStrokePoint size, centre;
    };
    // The bubble's default size on a 1000 x 500 view: 200 x 1000 / 1024 high,
    // 1.5 times as wide (a 300 x 200 picture).
    const float h = 200.0f * 1000.0f / 1024.0f;
    // The first four rows lack a usable frame or working image, so size and centre are taken as
    // stored, without a ratio. A bad width replaces the whole size with the default, about 293 x
    // 195, but keeps the centre. A NaN in one centre coordinate moves both to the middle of the
    // image and keeps the size.
    for (const Case& c : {
             Case{"no saved frame", 0, 0, 80, 40, 120, 90, true, {80, 40}, {120, 90}},
             Case{"zero height", 1000, 0, 80, 40, 120, 90, true, {80, 40}, {120, 90}},
             Case{"no working image", 2000, 1000, 80, 40, 120, 90, false, {80, 40}, {120, 90}},
             Case{"NaN frame", nan, 500, 80, 40, 120, 90, true, {80, 40}, {120, 90}},
             Case{"negative size", 1000, 500, -5, 40, 120, 90, true, {1.5f * h, h}, {120, 90}},
             Case{"infinite size", 1000, 500, inf, 40, 120, 90, true, {1.5f * h, h}, {120, 90}},
             Case{"NaN centre", 1000, 500, 80, 40, nan, 90, true, {80, 40}, {500, 250}},
         })
    {
        SCOPED_TRACE(c.what);
        host.workingImage = c.withWorkingImage ? &working : nullptr;
        SxPropertySet set;
        set.setFloatValue("imageSize.x", c.frameW);
        set.setFloatValue("imageSize.y", c.frameH);
        set.setFloatValue("scaleX", c.sx);
        set.setFloatValue("scaleY", c.sy);
        set.setFloatValue("centerX", c.cx);
        set.setFloatValue("centerY", c.cy);
        // Each case also carries a NaN angle, which has to load as no turn whatever else is wrong.
        set.setFloatValue("orientation", nan);
        auto item = bubble();
        item->loadState(set);
        EXPECT_NEAR(item->scale.x, c.size.x, 1e-3);
        EXPECT_NEAR(item->scale.y, c.size.y, 1e-3);
        EXPECT_NEAR(item->center.x, c.centre.x, 1e-3);
        EXPECT_NEAR(item->center.y, c.centre.y, 1e-3);
        EXPECT_EQ(item->orientation, 0.0);
    }

    SxPropertySet set;
    set.setIntValue("textColorRed", 300);
    set.setIntValue("textColorGreen", -7);
    set.setIntValue("textColorBlue", 128);
    set.setIntValue("textColorAlpha", 99999);
    set.setStringValue("text", "one\r\ntwo\nthree");
    set.setIntValue("currentSelectedFont", 1 << 30);
    auto item = bubble();
    item->loadState(set);
    // Each channel is clamped by itself: 300 becomes 255, -7 becomes 0, 128 stays, and the alpha
    // of 99999 becomes 255.
    EXPECT_EQ(item->textColour.toWord(), (SxRgbaPixel{255, 255, 0, 128}).toWord());
    // Line breaks are removed, not replaced by spaces, so the words run together.
    EXPECT_EQ(item->text, "onetwothree");
    // The stored font index is far past the list, and fontAt answers such an index with the
    // default typeface.
    EXPECT_EQ(item->fontAt(item->currentSelectedFont, 20.0f).getTypefaceName(),
              juce::Font(20.0f).getTypefaceName());
    item->renderText(); // draws in the default font
    EXPECT_NE(item->getDisplayImage(), item->image);
}

TEST_F(StickerItems, HostileStickerSetsLoadBounded)
{
    SxPropertySet set;
    for (const char* key : {"imageSize.x", "imageSize.y", "scaleX", "scaleY", "centerX", "centerY"})
        set.setValue(key, "1e38");
    // Overrides the height set in the loop. Dividing 500 by 1e-38 exceeds the largest float, about
    // 3.4e38, so a plain ratio would turn infinite.
    set.setValue("imageSize.y", "1e-38");
    set.setValue("orientation", "-1e300");
    set.setValue("alignmentMode", "-2147483648");
    // The text is 10000 characters long with 2000 line breaks. Loading has to cut it to at most
    // 1000 characters and drop the breaks.
    set.setStringValue("text", juce::String::repeatedString("word\n", 2000));
    const auto start = std::chrono::steady_clock::now();
    auto item = bubble();
    item->loadState(set);
    item->renderText();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The generous limit is meant to catch work that grows with the stored values, such as turning
    // a huge angle back step by step.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 3000);
    EXPECT_LE(item->text.length(), 1000);
    EXPECT_FALSE(item->text.containsAnyOf("\r\n"));
    for (float v : {item->scale.x, item->scale.y, item->center.x, item->center.y})
    {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LE(std::abs(v), 1.0e6f);
    }
    EXPECT_TRUE(std::isfinite(item->orientation));
    EXPECT_LE(std::abs(item->orientation), juce::MathConstants<double>::pi + 1e-9);
    ASSERT_NE(item->renderedImage, nullptr);
    // The rendered picture keeps the size of the item's own picture, whatever scale was stored.
    EXPECT_EQ(item->renderedImage->getWidth(), 300);
}

TEST_F(StickerItems, TheTextIsDrawnInsideItsBoxAndNothingWithoutAPicture)
{
    auto item = bubble();
    item->text = "Cool Beans and a much longer line that has to wrap and shrink";
    // A box well inside the picture leaves a wide margin where stray text would be noticed.
    item->textBox = SxFloatRect(40.0f, 30.0f, 259.0f, 149.0f);
    item->renderText();
    ASSERT_NE(item->renderedImage, nullptr);
    EXPECT_GT(darkPixels(*item->renderedImage, item->textBox, true), 200);
    EXPECT_EQ(darkPixels(*item->renderedImage, item->textBox, false), 0);
    ASSERT_FALSE(host.renders.empty());
    // Rendering the text also asks the host to redraw the area the item covers.
    EXPECT_EQ(host.renders.back(), item->getBounds());

    // This item has neither a picture nor a view, so both calls have to return without drawing or
    // opening anything.
    SxBubbleItem bare;
    bare.renderText();
    bare.showInlineEditor(canvasEvent(view, {1, 1}));
    EXPECT_EQ(bare.renderedImage, nullptr);
    EXPECT_TRUE(toolkit.modal.empty());
}

TEST_F(StickerItems, AColourChangeRendersOnlyWhenAByteChanges)
{
    auto item = bubble();
    item->buildEditor();
    // Drops the renders caused so far, so the counts below belong to the colour changes alone.
    host.renders.clear();
    // Passing the current colour again must not cost a render.
    item->colorChanged(nullptr, item->textColour);
    EXPECT_TRUE(host.renders.empty());
    item->colorChanged(nullptr, SxRgbaPixel{128, 0, 0, 0}); // alpha alone
    EXPECT_EQ(host.renders.size(), 1u);
    EXPECT_EQ(item->textColour.alpha, 128);
    item->colorChanged(nullptr, SxRgbaPixel{255, 200, 0, 0});
    EXPECT_EQ(host.renders.size(), 2u);
    EXPECT_EQ(item->colorPicker->getColor().red, 200); // the chip follows
}

TEST_F(StickerItems, TheEditorDrivesTextFontAlignmentAndDate)
{
    auto item = bubble();
    item->buildEditor();
    ASSERT_NE(item->textEditor, nullptr);
    EXPECT_EQ(item->textEditor->getText(), item->text);

    // The false argument keeps the editor from announcing the change, so the handler is called by
    // hand on the next line.
    item->textEditor->setText("Hello\nthere\r\n", false);
    item->textEditorTextChanged(*item->textEditor);
    SxPropertySet set;
    item->writeToState(set);
    EXPECT_EQ(set.getValue("text"), "Hellothere");

    item->alignmentBar->buttonClicked(item->alignmentBar->segmentButtons[0]);
    EXPECT_EQ(item->alignmentMode, 0);

    if (item->getNumFonts() > 1)
    {
        // Picks an index that differs from the current one, so the change can be seen.
        const int other = item->currentSelectedFont == 0 ? 1 : 0;
        item->fontComboBox->setSelectedId(other + 1, juce::dontSendNotification);
        item->comboBoxChanged(item->fontComboBox);
        EXPECT_EQ(item->currentSelectedFont, other);
    }
    // The pop-up shows each name in its own face.
    EXPECT_NE(dynamic_cast<SxBubbleLookAndFeel*>(item->fontComboBox->popupLookAndFeel), nullptr);
    const auto name = juce::Font::findAllTypefaceNames()[0];
    // The lookup ignores case and returns the name as it is installed.
    EXPECT_EQ(SxBubbleLookAndFeel::fontNamed(name.toUpperCase()).getTypefaceName(), name);

    // JUCE counts months from 0, so 6 is July and the text reads month, day, year.
    EXPECT_EQ(SxBubbleItem::dateText(juce::Time(2020, 6, 8, 12, 0)), "7-8-2020");
    item->textEditor->setText("", false);
    item->buttonClicked(item->dateButton);
    EXPECT_EQ(item->textEditor->getText(), SxBubbleItem::dateText(juce::Time::getCurrentTime()));
}

TEST_F(StickerItems, TheEditorOpensBesideTheItemAndItsDismissalDeletesTheBoxThenCloses)
{
    toolkit.mainComponent.setSize(800, 600);
    auto item = bubble<RecordingBubble>();
    EXPECT_TRUE(item->hasRoomForEditor()); // 600 >= 330 + 150
    // The editor needs 330 + 150 = 480 pixels of height, and 450 falls short.
    toolkit.mainComponent.setSize(800, 450);
    EXPECT_FALSE(item->hasRoomForEditor());

    item->showEditor(); // not built: nothing
    EXPECT_TRUE(toolkit.modal.empty());
    item->buildEditor();
    // The window is still 450 high, so the editor opens although hasRoomForEditor() says no.
    // Checking the room first is the caller's task.
    item->showEditor();
    ASSERT_EQ(toolkit.modal.size(), 1u);
    auto* box = dynamic_cast<SxCallOutBox*>(toolkit.modal.back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContent(), item->getEditorPanel());
    EXPECT_TRUE(item->closings.empty()); // returned at once, still open
    box->dismiss();
    EXPECT_FALSE(item->isEditorShown());
    // Exactly one callback came, and it found the editor already gone.
    EXPECT_EQ(item->closings, std::vector<std::string>{"closed"});

    // The inline editor renders the text before it opens its box, and the editor built above can
    // be opened a second time.
    item->showInlineEditor(canvasEvent(view, {500, 250}));
    ASSERT_NE(item->renderedImage, nullptr);
    ASSERT_EQ(toolkit.modal.size(), 1u);
    // The box is dismissed through the general interface, so the test does not depend on its
    // class.
    dynamic_cast<SxDismissable*>(toolkit.modal.back())->dismiss();
    EXPECT_EQ(item->closings.size(), 2u);
}

TEST_F(StickerItems, ACopyOwnsItsPictureAndSaysTheSameWords)
{
    auto source = bubble();
    source->text = "Hey";
    source->textColour = SxRgbaPixel{255, 0, 90, 200};
    source->alignmentMode = 2;
    // The source's editor has to exist before copying, since the test expects the copy to come
    // with a built editor showing the same text.
    source->buildEditor();
    source->renderText();
    // createInstance() makes an item of the source's own class, and copyFrom() then fills it. Both
    // are needed for a full copy through the base type.
    std::unique_ptr<SxFunItem> copy(source->createInstance());
    copy->copyFrom(*source);
    auto* bubbleCopy = dynamic_cast<SxBubbleItem*>(copy.get());
    ASSERT_NE(bubbleCopy, nullptr);
    EXPECT_EQ(bubbleCopy->text, "Hey");
    EXPECT_EQ(bubbleCopy->currentSelectedFont, source->currentSelectedFont);
    EXPECT_EQ(bubbleCopy->textColour.toWord(), source->textColour.toWord());
    EXPECT_EQ(bubbleCopy->alignmentMode, 2);
    EXPECT_TRUE(bubbleCopy->editorBuilt);
    EXPECT_EQ(bubbleCopy->textEditor->getText(), "Hey");
    EXPECT_EQ(placeOf(copy.get()), placeOf(source.get()));

    // Its own picture: painting the source's leaves the copy's paperWhite.
    source->image->fill(SxRgbaPixel{255, 0, 0, 0});
    source->renderedImage->fill(SxRgbaPixel{255, 0, 0, 0});
    // Pixel (5, 5) lies outside the text box, which starts at 10, so it is plain paper in both the
    // picture and the rendered text.
    EXPECT_EQ(copy->image->getPixel(5, 5).toWord(), paperWhite.toWord());
    EXPECT_EQ(copy->getDisplayImage()->getPixel(5, 5).toWord(), paperWhite.toWord());
    source.reset(); // the copy outlives it
    EXPECT_EQ(copy->image->getWidth(), 300);
}
