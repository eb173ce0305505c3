// The signature layer as a user meets it: added with "+", its Adjust page
// shows every control, and a name typed into its text field and applied is
// painted in the signature's frame on the document.
#include <gtest/gtest.h>

#include "app/GenericAppDocument.h"
#include "app/PaintingDocument.h"
#include "foundation/SxPropertySet.h"
#include "layers/LayerManager.h"
#include "layers/LayerStateOptions.h"
#include "layers/VelumbraSignatureLayer.h"
#include "panels/LayerController.h"
#include "tests/user/ProductWindow.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxMainTabComponent.h"

namespace
{
juce::Component* findSignatureControl(juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findSignatureControl(*child, name))
            return found;
    }
    return nullptr;
}

// The menu of "+" is up: its rows show.
bool menuIsOpen(const LayerController& panel)
{
    const SxPopoverComboBox* menu = panel.getPopover();
    return menu != nullptr && !menu->items.empty() && menu->items.front().button->isShowing();
}

// The part of the control that the page's scrolled column leaves to be
// seen, in screen coordinates: empty when the column (or a panel between)
// has no room for it. Scrolling decides only which part the panel shows.
juce::Rectangle<int> signatureControlSeenArea(const juce::Component& control, const juce::Component& column)
{
    juce::Rectangle<int> area = control.getScreenBounds();
    for (auto* parent = control.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        area = area.getIntersection(parent->getScreenBounds());
        if (parent == &column)
            break;
    }
    return area;
}

// The part of the component the window shows (every ancestor clips).
juce::Rectangle<int> signatureControlOnScreen(const juce::Component& component)
{
    juce::Rectangle<int> area = component.getScreenBounds();
    for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        area = area.getIntersection(parent->getScreenBounds());
    return area;
}

// Pixels of a and b (same size) whose colour differs by more than a little.
int countSignaturePixelsChanged(const juce::Image& a, const juce::Image& b)
{
    int changed = 0;
    for (int y = 0; y < std::min(a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < std::min(a.getWidth(), b.getWidth()); ++x)
        {
            const juce::Colour p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            if (std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                    std::abs(p.getBlue() - q.getBlue()) >
                24)
                ++changed;
        }
    return changed;
}

class SignatureLayerTest : public testing::Test
{
protected:
    ScratchFolder scratch;
    UserInput user;
};
} // namespace

TEST_F(SignatureLayerTest, AddedWithPlusItShowsItsControlsAndPaintsATypedName)
{
    ASSERT_TRUE(user.isReady());
    const auto opened = ProductWindow::openOnSamplePhoto(user, scratch.file("lake.png"), 900, 600);
    ASSERT_NE(opened, nullptr);
    ProductWindow& product = *opened;
    GenericAppComponent& app = product.component();
    LayerController* panel = app.getLayerPanel();
    ASSERT_NE(panel, nullptr);

    // "+", then "Signature" in its menu.
    user.click(*panel->getAddLayerButton());
    ASSERT_TRUE(UserInput::waitFor([&] { return menuIsOpen(*panel); },
                                   5000));
    SxImageButton* signatureItem = nullptr;
    for (auto& item : panel->getPopover()->items)
        if (item.text == "Signature")
            signatureItem = item.button;
    ASSERT_NE(signatureItem, nullptr);
    user.click(*signatureItem);
    LayerManager& stack = app.getDocument()->getLayerManager();
    auto signature = [&] { return dynamic_cast<VelumbraSignatureLayer*>(stack.getSelectedLayer()); };
    ASSERT_TRUE(UserInput::waitFor([&] { return signature() != nullptr && signature()->textEditor != nullptr; }, 5000));
    ASSERT_TRUE(product.waitUntilIdle());
    UserInput::settle(600); // the page's rows settle
    VelumbraSignatureLayer& layer = *signature();

    // Every control of the Adjust page and its Type panel has room on the
    // page (a page whose column was never sized shows none of them).
    SxMainTabComponent& page = *layer.getTabPages().front();
    ASSERT_NE(page.inner, nullptr);
    for (const char* name : {"layerOpacitySlider", "brushSizeSlider", "brushThicknessSlider", "funStuffUIContainer",
                             "sigStyleSegmentController", "lineSpacingLabel", "lineSpacingSegmentController",
                             "textAlignLabel", "componentSegController", "SxJorvTextItemTextEditor",
                             "jorvTextItemApplyButton", "VelumbraSignatureLayerTextFontComboBox", "colorPicker"})
    {
        SCOPED_TRACE(name);
        juce::Component* control = findSignatureControl(page, name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isShowing());
        const juce::Rectangle<int> seen = signatureControlSeenArea(*control, *page.inner);
        EXPECT_GE(seen.getHeight(), std::min(12, control->getHeight()));
        EXPECT_GE(seen.getWidth(), std::min(40, control->getWidth()));
    }
    EXPECT_EQ(layer.typePanel->getAlpha(), 1.0f);
    EXPECT_EQ(layer.paintPanel->getAlpha(), 0.0f);

    // The signature's frame on the screen, inside the view.
    GenericAppDocument& view = *app.getDocumentViewComponent();
    const SxFloatRect box = layer.signaturePlacement.getBounds();
    const auto topLeft = view.imageToViewPoint(juce::Point<float>(box.left, box.top)).toInt();
    const auto bottomRight = view.imageToViewPoint(juce::Point<float>(box.right, box.bottom)).toInt();
    const juce::Rectangle<int> frame =
        juce::Rectangle<int>(topLeft, bottomRight).getIntersection(view.getLocalBounds()) + view.getScreenPosition();
    ASSERT_GT(frame.getWidth(), 40);
    ASSERT_GT(frame.getHeight(), 10);
    const juce::Image before = user.grabScreen(frame);

    // Click the text field, select everything and type a name: the name is
    // kept and waits for "Apply". (Tab would hide the panels, by design.)
    juce::TextEditor& field = *layer.textEditor;
    user.click(field);
    ASSERT_TRUE(UserInput::waitFor([&] { return field.hasKeyboardFocus(true); }, 3000));
    user.key(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
    user.type("Ada Lovelace");
    ASSERT_TRUE(UserInput::waitFor([&] { return layer.text == "Ada Lovelace"; }, 3000)) << layer.text;
    EXPECT_EQ(field.getText(), "Ada Lovelace");
    ASSERT_TRUE(layer.applyButton->isEnabled());

    // "Apply" sits below the fold of a small window: the wheel over the page
    // brings it up.
    juce::Component* caption = findSignatureControl(page, "textAlignLabel");
    ASSERT_NE(caption, nullptr);
    for (int i = 0; i < 12 && signatureControlOnScreen(*layer.applyButton) != layer.applyButton->getScreenBounds(); ++i)
    {
        user.moveTo(*caption);
        user.click(5);
    }
    ASSERT_EQ(signatureControlOnScreen(*layer.applyButton), layer.applyButton->getScreenBounds());
    user.click(*layer.applyButton);
    ASSERT_TRUE(UserInput::waitFor([&] { return !layer.applyPending; }, 3000));
    ASSERT_TRUE(product.waitUntilIdle());
    UserInput::settle(300);

    EXPECT_EQ(layer.text, "Ada Lovelace");
    SxPropertySet stored;
    LayerStateOptions options;
    layer.saveState(stored, &options);
    EXPECT_EQ(stored.getValue("text"), "Ada Lovelace");
    const juce::Image after = user.grabScreen(frame);
    EXPECT_GT(countSignaturePixelsChanged(before, after), frame.getWidth() * frame.getHeight() / 100)
        << "the view shows no new name in the signature's frame";
}
