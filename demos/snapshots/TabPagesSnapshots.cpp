// Snapshots of the tab bar in its states, the message bubble, the page dots,
// and a 256-pixel page laid out like an effect's control column.
#include "demos/snapshots/WidgetSnapshots.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxCircleTabsComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxTabTextAnimationComponent.h"

namespace
{
// A flat area of one of the panel greys with the shown component inside.
class Panel : public SxColorComponent
{
public:
    Panel(int width, int height, std::uint8_t grey)
    {
        setSize(width, height);
        setColor(SxRgbaPixel::fromArgb(255, grey, grey, grey));
    }
};

// The effect panel's title bar (grey 77) holding a tab bar of count home
// tabs, the tab at selected chosen.
std::unique_ptr<juce::Component> tabBar(int count, int selected)
{
    auto panel = std::make_unique<Panel>(256, 30, 77);
    auto* bar = new SxTabSegmentController();
    bar->centred = false;
    panel->addAndMakeVisible(bar);
    bar->setBounds("62, 0, left + parent.width - 62, 30");
    for (int i = 0; i < count; ++i)
    {
        auto* button = new SxTabSegmentButton();
        button->setSize(24, 24);
        button->normalImage = sxInterfaceImage("icon_tab_home");
        button->downImage = button->selectedImage = sxInterfaceImage("icon_tab_home_down");
        button->showImages(button->normalImage, 1.0f, button->normalImage, button->downImage);
        bar->addTabButton(button);
    }
    bar->buildTabBar();
    bar->selectTab(selected, false, false);
    return panel;
}

// The bubble of a clicked tab with its caption, over the panel grey.
class BubbleScene : public Panel
{
public:
    explicit BubbleScene(const juce::String& text) : Panel(160, 40, 53)
    {
        message->setMessage(text);
        addAndMakeVisible(message->bubble);
        message->bubble->setBounds(0, 0, message->label->getTextWidth() + 30, 20);
        message->bubble->setCentrePosition(getLocalBounds().getCentre());
        message->label->setCentreRelative(0.5f, 0.5f);
        message->bubble->setAlpha(1.0f);
    }
    ~BubbleScene() override { message.reset(); }

private:
    std::unique_ptr<SxTabTextAnimationComponent> message = std::make_unique<SxTabTextAnimationComponent>();
};

SxLabel* caption(const juce::String& text)
{
    auto* label = new SxLabel("SxLabelSliderLabel", text);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setInterceptsMouseClicks(false, false);
    label->setSize(190, 23);
    return label;
}

SxCheckbox* checkBox(const juce::String& name, const juce::String& text, bool checked)
{
    auto* box = new SxCheckbox(name, text, nullptr);
    box->setChecked(checked);
    return box;
}

juce::Component* button(const juce::String& name, const juce::String& text, bool chosen)
{
    auto* b = new SxThreeImageButton(name, text, chosen);
    b->setSize(80, 26);
    return b;
}

// A page of an effect: captions, check boxes side by side, a row of three
// buttons, as the effects build them, in the panel grey at 256 pixels.
std::unique_ptr<juce::Component> effectPage()
{
    auto panel = std::make_unique<Panel>(256, 380, 53);
    auto* page = new SxMainTabComponent(false, true);
    panel->addAndMakeVisible(page);
    page->setBounds(0, 0, 256, 380);

    page->appendRow(caption("Brush Style"));
    page->addTripleRow(button("soft", "Soft", false), button("medium", "Medium", true), button("bold", "Bold", false),
                       false);
    page->appendRow(caption("Canvas"));
    page->addPairRow(checkBox("canvasLinked", "Linked", true), checkBox("showCanvas", "Visible", false),
                     false);
    page->appendRow(caption("Finish"));
    page->addPairRow(checkBox("finishLinked", "Linked", false), checkBox("enhance", "Enhance", true), false);
    page->appendRow(checkBox("outlines", "Show Detail Outlines", true));
    page->addTripleRow(button("reset", "Reset", false), button("random", "Random", false),
                       button("apply", "Apply", true), false);
    page->layoutRows();
    return panel;
}

SnapshotRegistration tabPagesSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    list.push_back({"tabs", "one-tab", [] { return tabBar(1, 0); }});
    list.push_back({"tabs", "two-tabs-first", [] { return tabBar(2, 0); }});
    list.push_back({"tabs", "three-tabs-second", [] { return tabBar(3, 1); }});
    list.push_back({"tabs", "bubble", [] { return std::make_unique<BubbleScene>("Adjust"); }});
    list.push_back({"tabs", "dots-second-of-four", [] {
                        auto panel = std::make_unique<Panel>(120, 24, 53);
                        auto* dots = new SxCircleTabsComponent(4);
                        panel->addAndMakeVisible(dots);
                        dots->setBounds(0, 0, 120, 24);
                        dots->buildDots();
                        dots->selectDot(1);
                        return std::unique_ptr<juce::Component>(std::move(panel));
                    }});
    list.push_back({"pages", "effect-page", [] { return effectPage(); }});
});
} // namespace
