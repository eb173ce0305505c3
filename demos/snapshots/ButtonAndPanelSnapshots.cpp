// Snapshots of the image buttons, the check box, the call-out boxes, the
// activity box and the panels, each on the dark grey the panels use.
#include "demos/snapshots/WidgetSnapshots.h"
#include "widgets/SxActivity.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxPanelComponent.h"

namespace
{
// The looks a button can be snapshotted in. setState turns a value into calls on the button, and a
// value it has no branch for is drawn as normal.
enum class State
{
    normal,
    hover,
    pressed,
    disabled
};
// Pairs a state with the word that ends the snapshot's name, so State::hover gives "arrow-hover".
// The loop in the registration walks this table and adds seven snapshots per row, 28 for these
// four.
const std::pair<State, const char*> states[] = {
    {State::normal, "normal"}, {State::hover, "hover"}, {State::pressed, "pressed"}, {State::disabled, "disabled"}};

// After the button is on its backdrop: adding a button resets its state.
void setState(juce::Button& button, State state)
{
    // Normal needs no call. Disabled goes through setEnabled because juce::Button keeps enablement
    // apart from its normal, over and down states.
    if (state == State::hover)
        button.setState(juce::Button::buttonOver);
    else if (state == State::pressed)
        button.setState(juce::Button::buttonDown);
    else if (state == State::disabled)
        button.setEnabled(false);
}

// A 48 x 48 icon for the top-bar buttons: a white ring with a turquoise dot.
juce::Image demoIcon()
{
    // The last argument clears the image, so the corners outside the ring stay transparent and the
    // button shows through them.
    juce::Image icon(juce::Image::ARGB, 48, 48, true);
    juce::Graphics g(icon);
    g.setColour(juce::Colour(250, 250, 250));
    // The 4-pixel line is centred on the ellipse's edge, so the ring covers 6 to 42 of the 48
    // pixels. The dot runs from 18 to 30, and both are centred on 24.
    g.drawEllipse(8.0f, 8.0f, 32.0f, 32.0f, 4.0f);
    g.setColour(juce::Colour(81, 196, 212));
    g.fillEllipse(18.0f, 18.0f, 12.0f, 12.0f);
    return icon;
}

class Caption : public SxComponent
{
public:
    Caption(const juce::String& text, int w, int h)
    {
        // The size has to be set before the label takes its bounds from getLocalBounds, which
        // would otherwise be empty.
        setSize(w, h);
        auto* label = new juce::Label("caption", text);
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setJustificationType(juce::Justification::centred);
        label->setBounds(getLocalBounds());
        addAndMakeVisible(label);
    }
};

// A call-out box beside a target in a window-sized area; the content lives
// as long as the area.
class CallOutScene : public SxComponent
{
public:
    // The target is in the scene's own coordinates: the box is placed by it and paint fills the
    // same rectangle. Inside this constructor the name means the parameter, which has the same
    // value as the member.
    CallOutScene(bool horizontal, juce::Rectangle<int> target, int w, int h) : target(target)
    {
        setSize(w, h);
        content = std::make_unique<Caption>("Pop-over content", 160, 70);
        if (horizontal)
        {
            // The box gets a plain pointer to the content, which stays owned by the scene. No
            // pointer to the box is kept, as the destructor works through the scene's children.
            auto* box = new SxHorizontalCallOutBox(content.get(), target, this, false);
            box->refreshPosition();
        }
        else
            new SxCallOutBox(content.get(), target, this, true);
    }
    // A destructor's body runs before the members are destroyed, so the children go while the
    // content they may point to is still alive. The unique_ptr releases the content afterwards.
    ~CallOutScene() override { sxDeleteChildrenLastFirst(*this); }
    void paint(juce::Graphics& g) override
    {
        // JUCE paints a component before its children, so the backdrop and the target lie beneath
        // the call-out box.
        g.fillAll(juce::Colour(110, 120, 110));
        g.setColour(juce::Colour(81, 196, 212));
        g.fillRect(target);
    }

private:
    juce::Rectangle<int> target;
    std::unique_ptr<SxComponent> content;
};

// Filling the list builds no widgets. An entry holds a group, a name and a lambda that makes a new
// widget when it is called. The lambdas go on using their raw pointer after onBackdrop has taken
// the widget, so the returned scene has to keep that widget alive.
SnapshotRegistration buttonAndPanelSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    for (const auto& [state, stateName] : states)
    {
        // A plain copy for the lambdas to capture: before C++20 a structured binding cannot be
        // captured. They run after the loop has ended, so they must hold values, not references.
        const auto st = state;
        // The flag picks the name, the caption and the button's style together: true with hover
        // gives "caption-filled-hover" reading "Apply", false gives "caption-outlined-hover"
        // reading "Cancel".
        for (bool filled : {false, true})
            list.push_back({"buttons", juce::String(filled ? "caption-filled-" : "caption-outlined-") + stateName,
                            [st, filled] {
                                auto* b = new SxThreeImageButton("b", filled ? "Apply" : "Cancel", filled);
                                b->setSize(72, 26);
                                auto scene = onBackdrop(b);
                                setState(*b, st);
                                return scene;
                            }});
        list.push_back({"buttons", juce::String("arrow-") + stateName, [st] {
                            auto* b = new SxRightArrowThreeImageButton("b", "Next");
                            b->setSize(96, 26);
                            auto scene = onBackdrop(b);
                            setState(*b, st);
                            return scene;
                        }});
        list.push_back({"buttons", juce::String("topbar-") + stateName, [st] {
                            auto* b = new SxMainMenuButton("getPhotoButton", demoIcon(), "Open");
                            auto scene = onBackdrop(b);
                            setState(*b, st);
                            return scene;
                        }});
        list.push_back({"buttons", juce::String("round-rect-") + stateName, [st] {
                            // The leading 255 is alpha, so both greys are opaque. The darker one,
                            // 99 against 119, stands in the second and fourth colour places.
                            const auto grey = SxRgbaPixel::fromArgb(255, 119, 119, 119);
                            const auto down = SxRgbaPixel::fromArgb(255, 99, 99, 99);
                            auto* b = new SxRoundRectangleButton("fillButton1", "Fill", "", 3, grey, down, grey, down);
                            b->setSize(60, 24);
                            auto scene = onBackdrop(b);
                            setState(*b, st);
                            return scene;
                        }});
        list.push_back({"checkbox", juce::String("unchecked-") + stateName, [st] {
                            auto* box = new SxCheckbox("showTooltips", "Show Tooltips", nullptr);
                            auto scene = onBackdrop(box);
                            // The state goes to the button inside the check box, not to the box.
                            // For disabled, the box is switched off as well, so that the parts
                            // outside its button are disabled too.
                            setState(*box->button, st);
                            if (st == State::disabled)
                                box->setEnabled(false);
                            return scene;
                        }});
        list.push_back({"checkbox", juce::String("checked-") + stateName, [st] {
                            auto* box = new SxCheckbox("showTooltips", "Show Tooltips", nullptr);
                            // The tick is separate from the mouse state: it is set before the box
                            // joins the backdrop, while the mouse state has to wait until after.
                            box->setChecked(true);
                            auto scene = onBackdrop(box);
                            setState(*box->button, st);
                            if (st == State::disabled)
                                box->setEnabled(false);
                            return scene;
                        }});
    }
    // The long-text entries keep the size used for the short captions, here 72 x 26, so they show
    // what a button does with text that cannot fit.
    list.push_back({"buttons", "caption-long-text", [] {
                        auto* b = new SxThreeImageButton("b", "Apply the drawing to the signature", true);
                        b->setSize(72, 26);
                        return onBackdrop(b);
                    }});
    list.push_back({"buttons", "arrow-long-text", [] {
                        auto* b = new SxRightArrowThreeImageButton("b", "Continue to the next page of the tour");
                        b->setSize(96, 26);
                        return onBackdrop(b);
                    }});
    list.push_back({"buttons", "round-rect-long-text", [] {
                        const auto grey = SxRgbaPixel::fromArgb(255, 119, 119, 119);
                        auto* b = new SxRoundRectangleButton("clearButton1", "Clear the whole mask", "", 3, grey, grey,
                                                             grey, grey);
                        b->setSize(60, 24);
                        return onBackdrop(b);
                    }});
    // The count is captured by value, since the loop variable is gone by the time the lambda runs.
    for (int count : {3, 9})
        list.push_back({"buttons", "notify-count-" + juce::String(count), [count] {
                            auto* b = new SxNotifyButton("newsButton", demoIcon(), "News");
                            b->setCount(count);
                            return onBackdrop(b);
                        }});
    list.push_back({"checkbox", "long-caption", [] {
                        return onBackdrop(new SxCheckbox("shouldCloseImageListCheckbox",
                                                         "Check to close the list after every choice you make", nullptr));
                    }});

    // The target spans x 170 to 230 of 400, so it is centred, and it touches the top edge, which
    // leaves room only below it.
    list.push_back({"callout", "vertical-at-top-opens-below",
                    [] { return std::make_unique<CallOutScene>(false, juce::Rectangle<int>(170, 0, 60, 26), 400, 220); }});
    // The target ends at x 370 + 30 = 400, the scene's right edge, so the 160-pixel content has
    // room only on its left.
    list.push_back({"callout", "horizontal-at-right-opens-left",
                    [] { return std::make_unique<CallOutScene>(true, juce::Rectangle<int>(370, 90, 30, 26), 400, 220); }});

    // The timer callback is called by hand, so the picture does not depend on elapsed time. The
    // loop includes its upper bound: step 0 has had one tick and step 4 has had five.
    for (int frame : {0, 1, 2, 4})
        list.push_back({"activity", "spinner-step-" + juce::String(frame), [frame] {
                            auto* box = new SxActivityContainer();
                            box->setTitle("Rendering...");
                            for (int i = 0; i <= frame; ++i)
                                box->spinner->timerCallback();
                            return onBackdrop(box, 16);
                        }});
    list.push_back({"activity", "still", [] {
                        auto* box = new SxActivityContainer();
                        box->setTitle("Loading Preset");
                        box->setSpinnerStyle(true);
                        return onBackdrop(box, 16);
                    }});
    list.push_back({"activity", "long-title", [] {
                        auto* box = new SxActivityContainer();
                        box->setTitle("Saving the painting at its full size to the chosen folder");
                        return onBackdrop(box, 16);
                    }});

    // The strings are literals, so the pointers stay valid in the copies the lambdas keep. The
    // name serves both as the snapshot's name and as the component's.
    struct PanelCase
    {
        const char* name;
        bool shortBody;
        const char* title;
        int w, h;
    };
    // The cases live in a temporary list that ends with the loop. Capturing c copies the whole
    // struct, although c itself is a reference.
    for (const auto& c : {PanelCase{"panel", false, "Brush Style", 256, 300},
                          PanelCase{"short-body", true, "Check to Auto-Close", 256, 200},
                          PanelCase{"wide", false, "Save Preset", 450, 160},
                          PanelCase{"long-title", false, "A title far too long for the title bar of the panel", 256, 120}})
        list.push_back({"panels", c.name, [c] {
                            auto* panel = new SxPanelComponent(c.shortBody);
                            panel->setName(c.name);
                            panel->setSize(c.w, c.h);
                            panel->setTitle(c.title);
                            // Built last, once the name, size and title are in place.
                            panel->buildPanel();
                            return onBackdrop(panel, 12);
                        }});
});
} // namespace
