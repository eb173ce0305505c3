// The light tool: where a light's bulb sits and the direction a dropped bulb
// gives, the press / drag / release rules, the buttons beside the selected
// bulb (delete, duplicate, edit), the reset button and the editor call-out.
#include "tests/tools/CanvasPointerFixture.h"

#include <cmath>

#include "extras/tools/SxLightTool.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxShading.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxSlider.h"

namespace
{
// A light that counts its destructions, to see that removed records go.
struct CountedLight : SxLight
{
    // The counter is held by reference, so it must outlive the light. The tests keep it in a local
    // while the fixture owns the lights, so the light has to be removed before the test body ends.
    CountedLight(float azimuth, float elevation, int& gone) : SxLight(azimuth, elevation, {}), destroyed(gone) {}
    ~CountedLight() override { ++destroyed; }
    int& destroyed;
};

// Records every report as "changed az el" / "selected az el" (or "none").
struct LightRecorder : SxLightToolCallback
{
    // The text is made at the moment of the call, so a later change to the light, or its removal,
    // does not alter what was recorded.
    void lightChanged(SxLight* light) override { calls.push_back("changed " + describe(light)); }
    void lightSelected(SxLight* light) override { calls.push_back("selected " + describe(light)); }
    // Three decimals hide rounding noise, so whole call lists can be compared as strings. A null
    // light becomes "none" instead of being read.
    static std::string describe(const SxLight* light)
    {
        if (light == nullptr)
            return "none";
        return juce::String(light->azimuth, 3).toStdString() + " " + juce::String(light->elevation, 3).toStdString();
    }
    std::vector<std::string> calls;
};

// An 800 x 600 image at zoom 1 with its top-left corner at (100, 100) of the
// view: the image centre is (499.5, 399.5), the half sizes 400 and 300.
struct LightTool : CanvasPointerFixture
{
    // The lights are cleared first so that each test starts from its own. The calls are cleared
    // last because activating the tool can itself report a selection.
    LightTool()
    {
        view.imageWidth = 800;
        view.imageHeight = 600;
        view.offset = {100.0f, 100.0f};
        shading.clearLights();
        host.setActiveTool(&tool);
        client.calls.clear();
    }
    // The light lives on the heap, so the returned reference stays good while the list grows, but
    // not once this light is removed. Adding a selected light does not deselect the others; the
    // caller must keep to one.
    SxLight& addLight(float azimuth, float elevation, bool selected = false)
    {
        shading.lights.push_back(std::make_unique<SxLight>(azimuth, elevation, SxRgbaPixel{}));
        shading.lights.back()->selected = selected;
        return *shading.lights.back();
    }
    void click(SxStrokePoint p)
    {
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // Worked out from the light's current angles on each call, so the result moves once a drop has
    // changed the light.
    SxStrokePoint handleOf(int index) { return tool.getLightHandlePoint(shading.getLight(index)); }
    // The tests use button 0 for delete, 1 for edit and 3 for duplicate. The rectangles are placed
    // relative to the handle, so a click reaches a button only when index names the selected
    // light.
    SxStrokePoint buttonCentre(int index, int button)
    {
        const auto rect = tool.getButtonRect(handleOf(index), button);
        return {(rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f};
    }
    std::vector<std::string> selectedFlags()
    {
        std::vector<std::string> flags;
        for (const auto& light : shading.lights)
            flags.push_back(light->selected ? "on" : "off");
        return flags;
    }

    // The offset plus half the image size, less half a pixel: 100 + 400 - 0.5 and 100 + 300 - 0.5.
    const SxStrokePoint centre{499.5f, 399.5f};
    // The shading and the client are declared before the tool because it is given pointers to
    // both. They are built first and destroyed after it.
    SxShading shading;
    LightRecorder client;
    SxLightTool tool{"lightTool", {}, {}, {}, &client, &shading};
};

// Builds a second light from the same angles and compares directions, which catches code that
// changes azimuth or elevation without updating the stored direction.
void expectDirectionMatchesAngles(const SxLight& light)
{
    const SxLight fresh(light.azimuth, light.elevation, {});
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(light.direction[i], fresh.direction[i], 1e-6f) << i;
}
} // namespace

// Azimuth counts in full turns, clockwise on screen from the right: 0.25 is straight down and
// -0.375 up and to the left. The expected distances, measured in half sizes, fit the square root
// of two times the cosine of the elevation taken as part of a quarter turn: 0 overhead, 1 at
// elevation 0.5 and 1.414 at elevation 0.
TEST_F(LightTool, HandlesSitWhereTheDirectionSaysAndDroppedHandlesGiveTheDirectionBack)
{
    struct Case
    {
        float azimuth, elevation;
        float expectedX, expectedY;
    };
    const float diagonal = 0.70710678f;
    for (const Case c : {Case{0.3f, 1.0f, centre.x, centre.y},
                         Case{-0.375f, 0.5f, centre.x - 400.0f * diagonal, centre.y - 300.0f * diagonal},
                         Case{0.0f, 0.0f, centre.x + 400.0f * 1.4142133f, centre.y},
                         Case{0.25f, 0.5f, centre.x, centre.y + 300.0f}})
    {
        SCOPED_TRACE(juce::String(c.azimuth) + " " + juce::String(c.elevation));
        SxLight light(c.azimuth, c.elevation, {});
        const auto handle = tool.getLightHandlePoint(&light);
        EXPECT_NEAR(handle.x, c.expectedX, 0.01f);
        EXPECT_NEAR(handle.y, c.expectedY, 0.01f);
        // Dropped where it is drawn, a light keeps its direction.
        SxLight dropped(0.1f, 0.2f, {});
        // The dropped light starts from other angles, so a match can only come from the handle's
        // position.
        tool.setLightFromViewPoint(&dropped, handle);
        // The tolerance has to cover the case at elevation 0, which comes back as about 0.00285
        // because a drop never goes below that horizon value.
        EXPECT_NEAR(dropped.elevation, c.elevation, 3e-3f) << "the horizon is 0.00285";
        // Overhead, the handle lies on the image centre and its position no longer tells any
        // azimuth, so there is nothing to compare.
        if (c.elevation < 1.0f)
        {
            EXPECT_NEAR(dropped.azimuth, c.azimuth, 1e-3f);
        }
        expectDirectionMatchesAngles(dropped);
    }
}

TEST_F(LightTool, TheCentreIsOverheadAndKeepsTheAzimuthWhileCornersAndBeyondLieOnTheHorizon)
{
    SxLight light(0.2f, 0.3f, {});
    tool.setLightFromViewPoint(&light, centre);
    EXPECT_EQ(light.elevation, 1.0f);
    EXPECT_EQ(light.azimuth, 0.2f);
    expectDirectionMatchesAngles(light);

    struct Corner
    {
        SxStrokePoint at;
        float azimuth;
    };
    // The cosine stops at 0.99999, whose angle is about 0.00447 radians. Divided by a quarter
    // turn, 1.5708, that gives 0.00285.
    const float horizon = (float)(std::acos(0.99999) / (juce::MathConstants<double>::pi / 2.0));
    // Offsets are divided by the half sizes before the angle is taken. The first corner is (-400,
    // -300) from the centre, which becomes (-1, -1) and so exactly -0.375 turns, although the
    // image is not square. The last point is 1500.5 / 400 = 3.75 half widths out, far past the
    // corners, and still ends on the horizon.
    for (const Corner c : {Corner{{99.5f, 99.5f}, -0.375f}, Corner{{899.5f, 699.5f}, 0.125f},
                           Corner{{899.5f, 99.5f}, -0.125f}, Corner{{2000.0f, 399.5f}, 0.0f}})
    {
        tool.setLightFromViewPoint(&light, c.at);
        EXPECT_NEAR(light.elevation, 0.00285f, 5e-5f) << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(light.elevation, horizon, 1e-6f);
        EXPECT_NEAR(light.azimuth, c.azimuth, 1e-3f) << c.at.x << ", " << c.at.y;
    }

    // Snapping the first light moves it onto the place its bulb is drawn.
    auto& first = addLight(-0.375f, 0.5f);
    tool.snapFirstLightToHandle();
    EXPECT_NEAR(first.elevation, 0.5f, 2e-3f);
    EXPECT_NEAR(first.azimuth, -0.375f, 1e-3f);
}

TEST_F(LightTool, DraggingABulbSetsItsLightFromTheDropOnlyAfterFivePixels)
{
    auto& light = addLight(0.25f, 0.5f, true);
    // Kept as a value, since the drop moves the bulb. At azimuth 0.25 and elevation 0.5 it is
    // (499.5, 699.5).
    const auto handle = handleOf(0);

    // Grabbed 6 pixels off its middle and dropped so the middle lands on the
    // image centre: overhead, azimuth kept.
    press(handle.x - 6.0f, handle.y);
    EXPECT_EQ(tool.getHitMode(), SxLightTool::HitMode::moveLight);
    // The bulb's middle is now at (499.5, 439.5), about the middle of the 110 x 116 box expected
    // below. This point differs from the drop point, so the final elevation shows that the release
    // decides.
    drag(centre.x - 6.0f, centre.y + 40.0f);
    EXPECT_EQ(light.elevation, 0.5f) << "the light stays until the drop";
    ASSERT_FALSE(view.repaintAreas.empty());
    EXPECT_TRUE(view.repaintAreas.back().contains(juce::Rectangle<int>(444, 381, 110, 116)))
        << "the bulb's new place, drawn at the pointer plus the grab offset";
    release(centre.x - 6.0f, centre.y);
    EXPECT_EQ(light.elevation, 1.0f);
    EXPECT_EQ(light.azimuth, 0.25f);
    EXPECT_EQ(client.calls, (std::vector<std::string>{"changed 0.250 1.000"}));
    EXPECT_EQ(tool.getHitMode(), SxLightTool::HitMode::none);

    // A movement under 5 pixels changes nothing and reports nothing.
    client.calls.clear();
    // The bulb now sits on the centre. The move of (3, 3) is 4.24 pixels long; had it counted as a
    // drop, the elevation would have fallen to about 0.994.
    press(centre.x, centre.y);
    release(centre.x + 3.0f, centre.y + 3.0f);
    EXPECT_EQ(light.elevation, 1.0f);
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(LightTool, APressOnAnotherBulbSelectsItAndAPressOnNothingTogglesTheBulbs)
{
    addLight(0.0f, 1.0f, true);
    addLight(0.5f, 0.5f);
    // This bulb's handle is 400 pixels left of the centre, at (99.5, 399.5). The press is off its
    // middle but still on the bulb, and selection happens at the press, before any release.
    press(handleOf(1).x + 10.0f, handleOf(1).y + 10.0f);
    EXPECT_EQ(selectedFlags(), (std::vector<std::string>{"off", "on"}));
    // Two pixels from the press is under the drag threshold, so only the selection is reported and
    // the light keeps its angles.
    release(handleOf(1).x + 12.0f, handleOf(1).y + 10.0f);
    EXPECT_EQ(client.calls, (std::vector<std::string>{"selected 0.500 0.500"}));
    EXPECT_EQ(shading.getLight(1)->elevation, 0.5f);

    // Empty canvas: a click hides the bulbs, a double click (two clicks) hides
    // and shows them again; the selection stays.
    click({150.0f, 650.0f});
    EXPECT_TRUE(tool.areLightsHidden());
    click({150.0f, 650.0f});
    click({150.0f, 650.0f});
    EXPECT_TRUE(tool.areLightsHidden());
    EXPECT_EQ(selectedFlags(), (std::vector<std::string>{"off", "on"}));
    // Activation brings hidden bulbs back and reports the current selection again.
    tool.setActive(true);
    EXPECT_FALSE(tool.areLightsHidden());
    EXPECT_EQ(client.calls.back(), "selected 0.500 0.500");
}

TEST_F(LightTool, DeletingTakesTheSelectedLightAndItsRecordButNeverTheLast)
{
    int destroyed = 0;
    addLight(0.1f, 0.5f);
    shading.lights.push_back(std::make_unique<CountedLight>(0.4f, 0.5f, destroyed));
    shading.lights.back()->selected = true;
    addLight(0.7f, 0.5f);

    // Removes the middle light. The first remaining light becomes the selected one, and the light
    // at 0.7 moves down to index 1.
    click(buttonCentre(1, 0));
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(shading.lights.size(), 2u);
    EXPECT_EQ(shading.getLight(1)->azimuth, 0.7f);
    EXPECT_EQ(selectedFlags(), (std::vector<std::string>{"on", "off"}));
    // Both reports name the newly selected light, not the deleted one, and the change comes before
    // the selection.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"changed 0.100 0.500", "selected 0.100 0.500"}));

    // With one light left its delete button is neither hit nor drawn: the
    // press misses every bulb and toggles the bulbs instead.
    click(buttonCentre(0, 0));
    ASSERT_EQ(shading.lights.size(), 1u);
    client.calls.clear();
    click(buttonCentre(0, 0));
    EXPECT_EQ(shading.lights.size(), 1u);
    EXPECT_TRUE(client.calls.empty());
    // Called directly, the deletion also keeps the last light, so the rule does not depend on the
    // button being out of reach.
    tool.deleteSelectedLight();
    EXPECT_EQ(shading.lights.size(), 1u);
}

TEST_F(LightTool, ACopyIsSelectedAndShiftedByUpToAFewHundredthsWithItsDirectionUpdated)
{
    addLight(0.1f, 0.5f, true);
    // A fixed seed makes the random shifts repeatable, which the second half of the test relies
    // on.
    SxSystemRandom::setSeed(54);
    // Six copies sample the range several times. Even with the largest shift each time the
    // elevation reaches only 0.5 + 6 x 0.0475 = 0.785, so the overhead limit never disturbs the
    // comparison.
    for (int i = 0; i < 6; ++i)
    {
        // A copy by value, so the new light is compared with its source as it was before the
        // click.
        const auto before = *tool.getSelectedLight();
        client.calls.clear();
        // The newest light is last in the list and is the selected one, so its duplicate button is
        // the one to click. Each copy therefore starts from the copy before it.
        click(buttonCentre((int)shading.lights.size() - 1, 3));
        ASSERT_EQ(shading.lights.size(), (size_t)i + 2);
        const auto& copy = *shading.lights.back();
        EXPECT_TRUE(copy.selected);
        const auto flags = selectedFlags();
        EXPECT_EQ(std::count(flags.begin(), flags.end(), "on"), 1);
        for (const float shift : {copy.azimuth - before.azimuth, copy.elevation - before.elevation})
        {
            EXPECT_GE(shift, -0.0025f - 1e-6f);
            EXPECT_LE(shift, 0.0475f + 1e-6f);
        }
        EXPECT_EQ(copy.shadowHeight, before.shadowHeight);
        expectDirectionMatchesAngles(copy);
        const auto described = LightRecorder::describe(&copy);
        EXPECT_EQ(client.calls, (std::vector<std::string>{"changed " + described, "selected " + described}));
    }
    // The same seed gives the same copies.
    const auto firstRun = LightRecorder::describe(shading.getLight(3));
    // Shrinking the list also removes the selected light, so the original has to be marked
    // selected by hand before it can be duplicated again.
    shading.lights.resize(1);
    shading.lights[0]->selected = true;
    SxSystemRandom::setSeed(54);
    // Three direct calls must match the first three clicks. Because the shifts add up, the third
    // copy agrees only if all three rounds drew the same random values.
    for (int i = 0; i < 3; ++i)
        tool.duplicateSelectedLight();
    EXPECT_EQ(LightRecorder::describe(shading.getLight(3)), firstRun);
}

TEST_F(LightTool, TheResetButtonLeavesOneSelectedDefaultLightAndReportsOnlyAChange)
{
    juce::Component panel;
    auto* reset = dynamic_cast<juce::Button*>(tool.addResetButton(&panel));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getName(), "resetLightButton");
    EXPECT_EQ(reset->getTooltip(), "Replace all lights with one default light.");
    EXPECT_EQ(reset->getBounds(), juce::Rectangle<int>(0, 3, 38, 21));

    int destroyed = 0;
    // This light is not selected, so its destruction shows that the reset clears the whole list
    // and not just the selection.
    shading.lights.push_back(std::make_unique<CountedLight>(0.4f, 0.2f, destroyed));
    addLight(0.2f, 0.9f, true);
    // triggerClick only posts a message; the click arrives while the loop below runs, so the
    // checks must come after it.
    reset->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(shading.lights.size(), 1u);
    const auto& light = *shading.lights[0];
    EXPECT_TRUE(light.selected);
    EXPECT_EQ(light.lightColor, SxRgbaPixel::fromArgb(127, 255, 255, 255));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"changed -0.375 0.500"}));
    // A JUCE component does not delete its children, so the panel's button is freed here and reset
    // must not be used afterwards.
    panel.deleteAllChildren();
}

TEST_F(LightTool, TheSelectedBulbIsDrawnLitWithItsButtonsAndTheDeleteButtonOnlyBesideOthers)
{
    addLight(0.0f, 1.0f, true);
    addLight(0.5f, 0.5f);
    // Paints onto a transparent image the size of the view, so any opaque pixel found later was
    // drawn by the overlay.
    const auto paint = [this] {
        juce::Image out(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
        return out;
    };
    // Counts the pixels that are more than half opaque. The right and bottom edges get one extra
    // pixel because the integer rectangle excludes its end coordinates.
    const auto inkIn = [](const juce::Image& image, SxFloatRect area) {
        const auto rect = juce::Rectangle<int>::leftTopRightBottom((int)area.left, (int)area.top, (int)area.right + 1,
                                                                   (int)area.bottom + 1);
        int count = 0;
        for (int y = rect.getY(); y < rect.getBottom(); ++y)
            for (int x = rect.getX(); x < rect.getRight(); ++x)
                count += image.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
        return count;
    };
    auto drawn = paint();
    const auto selectedMiddle = drawn.getPixelAt((int)centre.x + 20, (int)centre.y + 2);
    const auto otherMiddle = drawn.getPixelAt((int)handleOf(1).x + 20, (int)handleOf(1).y + 2);
    EXPECT_GT(selectedMiddle.getRed() - selectedMiddle.getBlue(), 60) << "the selected bulb glows warm";
    EXPECT_LT(std::abs(otherMiddle.getRed() - otherMiddle.getBlue()), 30) << "the others are clear glass";
    EXPECT_GT(inkIn(drawn, tool.getButtonRect(centre, 0)), 100);

    shading.lights.resize(1);
    drawn = paint();
    // The delete button's place shows only the lit bulb's rays, no disc.
    EXPECT_LT(inkIn(drawn, tool.getButtonRect(centre, 0)), inkIn(paint(), tool.getButtonRect(centre, 3)) / 2);

    click({150.0f, 650.0f});
    EXPECT_EQ(inkIn(paint(), SxFloatRect::ofImage(view.getWidth(), view.getHeight())), 0) << "hidden bulbs";
}

struct LightEditor : LightTool
{
    // Presses and releases on the selected light's edit button.
    SxCallOutBox* openWithEditButton()
    {
        click(buttonCentre(0, 1));
        return toolkit.modal.empty() ? nullptr : dynamic_cast<SxCallOutBox*>(toolkit.modal.back());
    }
    // Keeps the order of the controls, which the tests also use as an index: 2 is the shadow
    // height and 3 the shadow radius.
    std::vector<juce::String> controlNames()
    {
        std::vector<juce::String> names;
        for (auto* control : tool.getEditorControls())
            names.push_back(control->getName());
        return names;
    }
    FakeToolkitHost toolkit;
};

TEST_F(LightEditor, TheEditButtonOpensTheCallOutBelowTheBulbOrAboveWhenItWouldNotFit)
{
    struct Case
    {
        float elevation;
        float arrowBelowHandle; // the arrow's tip minus the handle's y
    };
    // The call-out points at a 5 x 5 target 35 pixels below the handle (the
    // arrow at its lower edge) or 35 above (the arrow at its upper edge);
    // the handle's y is truncated first. Overhead the handle is the image
    // centre (y 399.5); at elevation 0.5 and azimuth 0.25 it is 300 pixels
    // lower, too low for 165 pixels of editor in an 800-pixel main component.
    for (const Case c : {Case{1.0f, 35.0f + 5.0f - 0.5f}, Case{0.5f, -35.0f - 0.5f}})
    {
        SCOPED_TRACE(c.elevation);
        // Clearing first puts each round's light at index 0, where openWithEditButton expects it.
        shading.clearLights();
        auto& light = addLight(0.25f, c.elevation, true);
        auto* box = openWithEditButton();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getName(), "LightEditCalloutBox");
        EXPECT_EQ(box->fillAlpha, 0.75f);
        EXPECT_EQ(box->getContent()->getHeight(), 165);
        EXPECT_EQ(controlNames(), (std::vector<juce::String>{"lightColorSlider", "shadowColorStrengthSlider",
                                                             "shadowHeightSlider", "shadowRadiusSlider"}));
        EXPECT_NEAR(box->getArrowTarget().y - handleOf(0).y, c.arrowBelowHandle, 0.01f);
        EXPECT_NEAR(box->getArrowTarget().x, handleOf(0).x, 3.0f);

        // A slider reports the selected light.
        client.calls.clear();
        auto* height = dynamic_cast<SxLabelSlider*>(tool.getEditorControls()[2]);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(height->slider->getValue(), 10.0) << "loaded from the light";
        // The synchronous notification runs the tool's handler before setValue returns, so the
        // light and the report can be checked at once.
        height->slider->setValue(4.0, juce::sendNotificationSync);
        EXPECT_EQ(light.shadowHeight, 4.0f);
        EXPECT_EQ(client.calls.back(), "changed 0.250 " + juce::String(c.elevation, 3).toStdString());

        // Dismissing must leave the tool without box, content or controls, and the modal list
        // empty, so that the next round sees only its own box.
        box->dismiss();
        EXPECT_EQ(tool.getEditorBox(), nullptr);
        EXPECT_EQ(tool.getEditorContent(), nullptr);
        EXPECT_TRUE(tool.getEditorControls().empty());
        EXPECT_TRUE(toolkit.modal.empty());
    }
}

TEST_F(LightEditor, TheOptionsSetTheCallOutsHeightAndRowsAndEmbeddedLayoutsShowEverything)
{
    addLight(0.0f, 1.0f, true);
    struct Case
    {
        bool light, shadows, softness;
        int height;
        std::vector<juce::String> names;
    };
    // The full editor is 165 high. Dropping the light row takes 30, dropping softness takes 40,
    // and dropping shadows takes 100. In the second case softness is on but its slider is absent,
    // because it appears only together with the shadow controls.
    for (const Case& c : {Case{false, true, true, 135, {"shadowColorStrengthSlider", "shadowHeightSlider",
                                                          "shadowRadiusSlider"}},
                          Case{true, false, true, 65, {"lightColorSlider"}},
                          Case{true, true, false, 125, {"lightColorSlider", "shadowColorStrengthSlider",
                                                         "shadowHeightSlider"}}})
    {
        SCOPED_TRACE(c.height);
        tool.showLightControls = c.light;
        tool.showShadowControls = c.shadows;
        tool.showShadowSoftness = c.softness;
        auto* box = openWithEditButton();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getContent()->getHeight(), c.height);
        EXPECT_EQ(controlNames(), c.names);
        box->dismiss();
    }

    // The client's own panel gets all four controls whatever the options,
    // with the tooltips of its size.
    for (const int panelHeight : {200, 450})
    {
        SxLayoutComponent panel(true, false);
        panel.setSize(250, panelHeight);
        tool.setEditorComponent(&panel);
        tool.buildLightEditor(tool.getSelectedLight());
        EXPECT_EQ(controlNames().size(), 4u);
        auto* radius = dynamic_cast<SxLabelSlider*>(tool.getEditorControls()[3]);
        ASSERT_NE(radius, nullptr);
        EXPECT_EQ(radius->slider->getTooltip(), panelHeight < 400
                                                    ? "Change the softness of the shadow."
                                                    : "Softens the edge of the shadow making it translucent.");
        EXPECT_EQ(radius->slider->getMaximum(), 25.0);
        // A null light empties the editor while the panel, local to this round, still exists.
        tool.buildLightEditor(nullptr);
        EXPECT_TRUE(tool.getEditorControls().empty());
    }
}

TEST_F(LightEditor, AnEmbeddedEditorFollowsTheSelectionWhenItsLightIsDeletedOrReset)
{
    int destroyed = 0;
    addLight(0.1f, 0.5f);
    shading.lights.push_back(std::make_unique<CountedLight>(0.4f, 0.5f, destroyed));
    shading.lights.back()->selected = true;
    SxLayoutComponent panel(true, false);
    panel.setSize(250, 200);
    tool.setEditorComponent(&panel);
    tool.buildLightEditor(tool.getSelectedLight());

    // Looks the slider up on each call, because the controls may have been rebuilt since the last
    // one.
    const auto moveHeightSlider = [this](double value) {
        auto* height = dynamic_cast<SxLabelSlider*>(tool.getEditorControls().at(2));
        ASSERT_NE(height, nullptr);
        height->slider->setValue(value, juce::sendNotificationSync);
    };
    // The editor was built for this light. If it did not switch over, the next slider move would
    // write to a destroyed object.
    tool.deleteSelectedLight();
    ASSERT_EQ(destroyed, 1);
    moveHeightSlider(3.0);
    EXPECT_EQ(shading.getLight(0)->shadowHeight, 3.0f) << "the controls now edit the light left selected";

    juce::Component buttons;
    auto* reset = dynamic_cast<juce::Button*>(tool.addResetButton(&buttons));
    ASSERT_NE(reset, nullptr);
    // Called directly, so no message loop is needed. The reset replaces the light being edited,
    // and the editor has to move to the new one; 7 differs from both the earlier 3 and the default
    // 10.
    tool.buttonClicked(reset);
    moveHeightSlider(7.0);
    EXPECT_EQ(shading.getLight(0)->shadowHeight, 7.0f);
    buttons.deleteAllChildren();
}
