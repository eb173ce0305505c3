// The main component as the tools' host and the document view as their
// canvas: making tools current, the space-bar pan, keys to the layer and the
// tool, the mouse intercept, pointers before an image, and a brush-off stroke
// through the view on the product's own stack.
#include "tests/app/AppComponentFixtures.h"
#include "tests/support/ComponentSearch.h"
#include "tests/support/ToolNames.h"

#include "app/AppStartup.h"
#include "app/VelumbraAppComponent.h"
#include "layers/VelumbraEffect.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolTabController.h"
#include "widgets/GenericAppDocumentMouseInterceptCallback.h"

namespace
{
// A tool that hides the cursor while current and counts what reaches it.
class CountingTool : public SxTool
{
  public:
    explicit CountingTool(const juce::String& name = "countingTool") : SxTool(name, {}, {}, {}) {}
    void setActive(bool shouldBeActive) override
    {
        // The base class runs first, then the cursor is hidden if there is a view. Nothing here
        // restores the cursor on deactivation, so the normal cursor that a test sees later has to
        // come from outside this class.
        SxTool::setActive(shouldBeActive);
        if (shouldBeActive && canvasView != nullptr)
            canvasView->setViewMouseCursor(juce::MouseCursor::NoCursor);
    }
    bool canvasKeyPressed(const juce::KeyPress&) override
    {
        // Counting the key and returning true lets a test tell a key used by the tool from one the
        // layer took, since keyPressed on the component returns true in both cases.
        ++keys;
        return true;
    }
    void canvasMouseDown(const juce::MouseEvent&) override { ++presses; }
    void canvasMouseUp(const juce::MouseEvent&) override { ++releases; }
    int keys = 0, presses = 0, releases = 0;
};

// An effect of the holding kind that takes keys when told to.
class KeyTakingEffect : public HoldingEffect
{
  public:
    // It has to return this type and not the base effect: the tests add layers from a prototype
    // and cast the result back to KeyTakingEffect. The new instance starts with takesKeys false,
    // whatever the prototype holds.
    Layer* createInstance() const override { return new KeyTakingEffect(); }
    bool keyPressed(const juce::KeyPress&) override { return takesKeys; }
    bool takesKeys = false;
};

// The test component, with the space bar answered by the test.
class KeyboardComponent : public TestAppComponent
{
  public:
    bool spaceDown = false;

  protected:
    // Reads the flag instead of the keyboard, so a test sets spaceDown first and then calls
    // keyStateChanged to have the change noticed.
    bool isSpaceBarDown() const override { return spaceDown; }
};

// Counts in the same way as CountingTool, so comparing the two shows which of them received an
// event.
class CountingIntercept : public GenericAppDocumentMouseInterceptCallback
{
  public:
    void mouseDown(const juce::MouseEvent&) override { ++presses; }
    void mouseUp(const juce::MouseEvent&) override { ++releases; }
    int presses = 0, releases = 0;
};

// A mouse event of the main mouse source on the view at a view position.
juce::MouseEvent viewEvent(juce::Component& view, juce::Point<float> position, juce::Point<float> downAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // The view is both the event component and the originator, so positions are in view
    // coordinates. The last argument marks a drag when the position differs from the press point:
    // (50, 50) with (50, 50) is a plain click, while (210, 205) with (200, 200) is a drag.
    return juce::MouseEvent(source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, downAt, now, 1,
                            position != downAt);
}
} // namespace

class MainComponentTools : public AppComponentTest
{
  protected:
    // The caller owns the scratch folder and declares it before the component, so the photo's
    // folder is destroyed after the component.
    std::unique_ptr<KeyboardComponent> makeShowingComponent(const ScratchFolder& scratch)
    {
        auto component = std::make_unique<KeyboardComponent>();
        component->setSize(1280, 800);
        component->initialiseComponent();
        EXPECT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 160, 120)));
        return component;
    }
};

TEST_F(MainComponentTools, TheComponentOwnsThePanToolAndTheStripAndClickingTheCurrentToolLeavesNone)
{
    const ScratchFolder scratch;
    auto component = makeShowingComponent(scratch);
    GenericAppDocument* view = component->getDocumentViewComponent();
    ASSERT_NE(component->getPanTool(), nullptr);
    EXPECT_EQ(component->getPanTool()->getName(), "panTool");
    EXPECT_EQ(component->getPanTool()->getTooltip(), "Use this to move the image within the app.");
    EXPECT_NE(component->getToolStrip(), nullptr);
    EXPECT_EQ(nameOf(component->getDefaultTool()), "panTool");
    ASSERT_EQ(component->getAppTools().size(), 1u);
    EXPECT_EQ(nameOf(SxToolHost::getInstance()->getDefaultTool()), "panTool");

    CountingTool tool;
    component->setActiveTool(&tool);
    EXPECT_TRUE(tool.isActive());
    EXPECT_EQ(nameOf(view->getCurrentTool()), "countingTool");
    EXPECT_EQ(view->getViewCursorType(), juce::MouseCursor::NoCursor);

    // A click on the current tool's button asks for no tool.
    tool.buttonClicked(&tool);
    // The tool was current, so its own button switches it off and leaves no tool, not even the
    // default pan tool.
    EXPECT_FALSE(tool.isActive());
    EXPECT_EQ(component->getActiveTool(), nullptr);
    EXPECT_EQ(view->getCurrentTool(), nullptr);
    EXPECT_EQ(view->getViewCursorType(), juce::MouseCursor::NormalCursor);
    // And a click on an inactive tool makes it current.
    tool.buttonClicked(&tool);
    EXPECT_EQ(nameOf(component->getActiveTool()), "countingTool");
    // The tool is declared after the component and so is destroyed before it; it is made not
    // current first.
    component->setActiveTool(nullptr);
}

TEST_F(MainComponentTools, TheHostGivesTheDocumentsWorkingImageAndOnlyTheProductUsesTheToolBarLayout)
{
    KeyboardComponent empty;
    EXPECT_EQ(empty.getWorkingImage(), nullptr);
    EXPECT_FALSE(empty.usesToolBarLayout());
    EXPECT_TRUE(VelumbraAppComponent().usesToolBarLayout());

    const ScratchFolder scratch;
    auto component = makeShowingComponent(scratch);
    SxImageRgbaBytes* working = SxToolHost::getInstance()->getWorkingImage();
    // The component called empty is still alive and has no image, so a non-null result shows that
    // the host in force is the component made later.
    ASSERT_NE(working, nullptr);
    // The 160 x 120 photo as the document works on it.
    EXPECT_EQ(working->getWidth(), component->getDocument()->getWorkingImage()->getWidth());
    EXPECT_EQ(working->getHeight(), component->getDocument()->getWorkingImage()->getHeight());
    // The size is compared with the document's own image and not with 160 x 120; only the
    // wider-than-high shape is fixed here.
    EXPECT_GT(working->getWidth(), working->getHeight());
}

TEST_F(MainComponentTools, TheStripSeesTheToolsOfExactlyOneSelectedLayerWhichForgetsItsCurrentToolAsItGoes)
{
    const ScratchFolder scratch;
    auto component = makeShowingComponent(scratch);
    LayerManager& manager = component->getDocument()->getLayerManager();
    KeyTakingEffect prototype;
    Layer* first = component->addLayer(&prototype, false);
    Layer* second = component->addLayer(&prototype, false);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    // The layer takes over these tools: deleteTools() further down deletes them, so the test must
    // not.
    second->addTool(new CountingTool("layerBrush"));
    second->addTool(new CountingTool("layerEraser"));

    // With true the layer becomes the only one selected. With false, as used for the first layer
    // below, it joins the selection and makes two.
    manager.selectLayer(second, true);
    const std::vector<SxTool*> tools = component->getToolsOfSelectedLayer();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(nameOf(tools[1]), "layerEraser");
    // No tool has been chosen yet, so the layer answers with the first one added.
    EXPECT_EQ(nameOf(component->getCurrentToolOfSelectedLayer()), "layerBrush");
    // Two selected: none.
    manager.selectLayer(first, false);
    EXPECT_TRUE(component->getToolsOfSelectedLayer().empty());
    EXPECT_EQ(component->getCurrentToolOfSelectedLayer(), nullptr);

    // The layer deletes its tools while one is current: nothing keeps it.
    component->setActiveTool(tools[0]);
    EXPECT_EQ(nameOf(component->getDocumentViewComponent()->getCurrentTool()), "layerBrush");
    // After this call the pointers in the tools vector dangle and must not be used again. Both the
    // component and the view have to drop the deleted tool by themselves.
    second->deleteTools();
    EXPECT_EQ(component->getActiveTool(), nullptr);
    EXPECT_EQ(component->getDocumentViewComponent()->getCurrentTool(), nullptr);
    component->setActiveTool(component->getPanTool());
    EXPECT_EQ(nameOf(component->getActiveTool()), "panTool");
}

TEST_F(MainComponentTools, TheSpaceBarSwapsToThePanToolAndBack)
{
    const ScratchFolder scratch;
    auto component = makeShowingComponent(scratch);
    // Held by pointer so that the test can delete the tool while space is still down.
    auto tool = std::make_unique<CountingTool>("brush");

    component->setActiveTool(tool.get());
    component->spaceDown = true;
    EXPECT_TRUE(component->keyStateChanged(true));
    EXPECT_EQ(nameOf(component->getActiveTool()), "panTool");
    EXPECT_TRUE(component->getPanTool()->isActive());
    EXPECT_FALSE(tool->isActive());
    // The repeat must not store the pan tool as the tool to return to, or the release below would
    // end on panTool instead of brush.
    EXPECT_TRUE(component->keyStateChanged(true)); // auto-repeat: still panning
    component->spaceDown = false;
    EXPECT_TRUE(component->keyStateChanged(false));
    EXPECT_EQ(nameOf(component->getActiveTool()), "brush");
    EXPECT_FALSE(component->getPanTool()->isActive());

    // From no tool the pan tool stays.
    component->setActiveTool(nullptr);
    component->spaceDown = true;
    component->keyStateChanged(true);
    component->spaceDown = false;
    component->keyStateChanged(false);
    EXPECT_EQ(nameOf(component->getActiveTool()), "panTool");

    // The remembered tool deleted while space is held: the pan tool stays.
    component->setActiveTool(tool.get());
    component->spaceDown = true;
    component->keyStateChanged(true);
    // From here the remembered tool no longer exists. The release must notice this instead of
    // making a deleted object current.
    tool.reset();
    component->spaceDown = false;
    component->keyStateChanged(false);
    EXPECT_EQ(nameOf(component->getActiveTool()), "panTool");
    component->setActiveTool(nullptr);
}

TEST_F(MainComponentTools, KeysGoToTheLayerFirstAndNeverToTheToolDuringARender)
{
    const ScratchFolder scratch;
    auto component = makeShowingComponent(scratch);
    KeyTakingEffect prototype;
    auto* layer = dynamic_cast<KeyTakingEffect*>(component->addLayer(&prototype, true));
    ASSERT_NE(layer, nullptr);
    component->getDocument()->getLayerManager().selectLayer(layer, true);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    CountingTool tool;
    component->setActiveTool(&tool);
    const juce::KeyPress key('x');

    // The layer refuses the key, so it goes on to the tool, whose count becomes 1. Once takesKeys
    // is set, the same key still returns true but the count stays at 1.
    EXPECT_TRUE(component->keyPressed(key));
    EXPECT_EQ(tool.keys, 1);
    layer->takesKeys = true;
    EXPECT_TRUE(component->keyPressed(key));
    EXPECT_EQ(tool.keys, 1);
    // The space bar is taken without reaching either.
    layer->takesKeys = false;
    EXPECT_TRUE(component->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_EQ(tool.keys, 1);

    // A whole-document render: its overlay is modal over the view.
    HoldingEffect::shared().hold = true;
    component->getDocument()->getLayerManager().markAllDirty();
    component->requestRender();
    // Waiting for the signal from inside the effect proves that the render has really begun;
    // without it the keys could arrive too early.
    ASSERT_TRUE(HoldingEffect::shared().entered.wait(20000));
    EXPECT_FALSE(component->keyPressed(key));
    EXPECT_FALSE(component->keyStateChanged(true));
    EXPECT_EQ(tool.keys, 1);
    // The hold is cleared before the signal, so that the effect does not stop again once it is
    // released.
    HoldingEffect::shared().hold = false;
    HoldingEffect::shared().released.signal();
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    // The same key works again after the render, which shows that the refusal was tied to the
    // render and not to a lost tool.
    EXPECT_TRUE(component->keyPressed(key));
    EXPECT_EQ(tool.keys, 2);
    component->setActiveTool(nullptr);
}

TEST_F(MainComponentTools, TheInterceptTakesEveryPointerEventAndPointersBeforeAnImageLeaveNothing)
{
    const ScratchFolder scratch;
    // Before an image: the tool hears nothing and no pointer stays held.
    auto empty = std::make_unique<KeyboardComponent>();
    empty->setSize(1280, 800);
    empty->initialiseComponent();
    CountingTool early;
    empty->setActiveTool(&early);
    GenericAppDocument* emptyView = empty->getDocumentViewComponent();
    emptyView->mouseDown(viewEvent(*emptyView, {50.0f, 50.0f}, {50.0f, 50.0f}));
    // The view records the held pointer even without an image, but does not tell the tool. The
    // release must clear the record again.
    EXPECT_EQ(emptyView->getHeldMouseEvents().size(), 1u);
    emptyView->mouseUp(viewEvent(*emptyView, {50.0f, 50.0f}, {50.0f, 50.0f}));
    EXPECT_TRUE(emptyView->getHeldMouseEvents().empty());
    EXPECT_EQ(early.presses + early.releases, 0);
    // The tool would answer true to a key, so false shows that it was not asked.
    EXPECT_FALSE(empty->keyPressed(juce::KeyPress('x')));
    empty->setActiveTool(nullptr);
    empty.reset();

    auto component = makeShowingComponent(scratch);
    GenericAppDocument* view = component->getDocumentViewComponent();
    CountingTool tool;
    component->setActiveTool(&tool);
    CountingIntercept intercept;
    component->setMouseInterceptCallback(&intercept);
    view->mouseDown(viewEvent(*view, {300.0f, 200.0f}, {300.0f, 200.0f}));
    view->mouseUp(viewEvent(*view, {300.0f, 200.0f}, {300.0f, 200.0f}));
    EXPECT_EQ(intercept.presses, 1);
    EXPECT_EQ(intercept.releases, 1);
    EXPECT_EQ(tool.presses + tool.releases, 0);
    // This press has no matching release. With the intercept in place the view must not record a
    // held pointer, or it would still be there for the next press.
    view->mouseDown(viewEvent(*view, {300.0f, 200.0f}, {300.0f, 200.0f}));
    EXPECT_TRUE(view->getHeldMouseEvents().empty());

    // Without the intercept the same press reaches the tool and is recorded as held until its
    // release.
    component->setMouseInterceptCallback(nullptr);
    view->mouseDown(viewEvent(*view, {300.0f, 200.0f}, {300.0f, 200.0f}));
    EXPECT_EQ(tool.presses, 1);
    EXPECT_EQ(view->getHeldMouseEvents().size(), 1u);
    view->mouseUp(viewEvent(*view, {300.0f, 200.0f}, {300.0f, 200.0f}));
    EXPECT_EQ(tool.releases, 1);
    EXPECT_TRUE(view->getHeldMouseEvents().empty());
    component->setActiveTool(nullptr);
}

TEST_F(MainComponentTools, ABrushOffStrokeThroughTheViewRepaintsOnlyItsRegionAndCommitsOnePointList)
{
    // Declared first, so it is destroyed last and outlasts the component.
    const ScopedAppStartup startup;
    const ScratchFolder scratch;
    auto component = std::make_unique<VelumbraAppComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    ASSERT_TRUE(component->openImage(writePhoto(scratch, "photo.png", 300, 200), false));
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }, 120000));
    VelumbraEffect* allaPrima = nullptr;
    LayerManager& manager = component->getDocument()->getLayerManager();
    // The loop does not stop at the first match, so the effect highest in the stack is kept.
    for (int i = 0; i < manager.getNumLayers(); ++i)
        if (auto* effect = dynamic_cast<VelumbraEffect*>(manager.getLayer(i)))
            allaPrima = effect;
    ASSERT_NE(allaPrima, nullptr);

    GenericAppDocument* view = component->getDocumentViewComponent();
    // At zoom 0.5 with no offset an image position is the view position divided by 0.5, so view x
    // 200 is image x 400.
    view->setZoomAndOffset(0.5f, {0.0f, 0.0f});
    // A juce::Image shares its pixels when it is copied by assignment. A real copy is needed, or
    // before would change along with the cache.
    const juce::Image before = view->getImageCache().createCopy();
    // The brush size is shared by the whole process, so it is saved here and put back at the end
    // to keep it from reaching later tests.
    const float savedSize = VelumbraEffect::sharedBrushSize;
    VelumbraEffect::sharedBrushSize = 40.0f;

    SxBrushLineTool brushOff("brushOffTool", {}, {}, {}, true);
    brushOff.setBrushSize(40.0f);
    // Tool and effect are linked both ways: the tool reports to its client, and the effect knows
    // which tool is its brush-off tool.
    brushOff.client = allaPrima;
    allaPrima->brushOffTool = &brushOff;
    component->setActiveTool(&brushOff);

    // View (200, 200) to (320, 260): image (400, 400) to (640, 520).
    const juce::Point<float> start(200.0f, 200.0f);
    view->mouseDown(viewEvent(*view, start, start));
    // Twelve steps of (10, 5) lead from (200, 200) to (320, 260), the point where the mouse is
    // released.
    for (int step = 1; step <= 12; ++step)
        view->mouseDrag(viewEvent(*view, start + juce::Point<float>(10.0f * (float)step, 5.0f * (float)step), start));
    view->mouseUp(viewEvent(*view, {320.0f, 260.0f}, start));
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));

    // One press, drag and release must give a single list, however many drag events it had.
    ASSERT_EQ(allaPrima->getPointMasks().size(), 1u);
    EXPECT_GE(allaPrima->getPointMasks().front().points.size(), 2u);
    const juce::Image& after = view->getImageCache();
    ASSERT_EQ(after.getWidth(), before.getWidth());
    // The stroke's reach: its points and half the brush, and a pixel more.
    const juce::Rectangle<int> reach(400 - 21, 400 - 21, 240 + 43, 120 + 43);
    int changedInside = 0, changedOutside = 0;
    // Every second pixel in both directions is compared, which is one in four. More than 500
    // changed samples thus stand for roughly 2000 changed pixels.
    for (int y = 0; y < after.getHeight(); y += 2)
        for (int x = 0; x < after.getWidth(); x += 2)
            if (after.getPixelAt(x, y) != before.getPixelAt(x, y))
                ++(reach.contains(x, y) ? changedInside : changedOutside);
    EXPECT_GT(changedInside, 500);
    EXPECT_EQ(changedOutside, 0);

    // The tool is a local object, so the component and the effect both let go of it before the
    // shutdown and before it is destroyed.
    component->setActiveTool(nullptr);
    allaPrima->brushOffTool = nullptr;
    VelumbraEffect::sharedBrushSize = savedSize;
    component->shutdownComponent();
}

TEST_F(MainComponentTools, AtTheSmallestWindowWidthTheBrushOptionsFitLeftOfThePanelArrowAndComeBackWhenWide)
{
    const ScopedAppStartup startup;
    const ScratchFolder scratch;
    auto component = std::make_unique<VelumbraAppComponent>();
    // The wide window comes first, because its layout is the reference for the last step.
    component->setSize(1920, 800);
    component->initialiseComponent();
    component->buildUserInterface();
    component->setTooltips();
    ASSERT_TRUE(component->openImage(writePhoto(scratch, "photo.png", 300, 200), false));
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }, 120000));
    // A new photo selects Alla Prima and shows its tools; the brush is chosen.
    auto* allaPrima = dynamic_cast<VelumbraEffect*>(component->getDocument()->getLayerManager().getSelectedLayer());
    ASSERT_NE(allaPrima, nullptr);
    ASSERT_NE(allaPrima->brushOnTool, nullptr);
    // A click on the button of the current tool would switch it off, so the button is clicked only
    // when the tool is not active.
    if (!allaPrima->brushOnTool->isActive())
        allaPrima->brushOnTool->buttonClicked(allaPrima->brushOnTool);
    SxToolTabController* strip = component->getToolStrip();
    ASSERT_TRUE(strip != nullptr && strip->optionsHolder != nullptr);
    juce::Component* row = allaPrima->brushOnTool->toolUIComponent;
    ASSERT_EQ(row->getParentComponent(), strip->optionsHolder);
    ASSERT_GE(row->getNumChildComponents(), 6);

    // The bounds are copied in child order and compared by index at the end, so the row must keep
    // the order of its children.
    std::vector<juce::Rectangle<int>> wide;
    for (auto* child : row->getChildren())
        wide.push_back(child->getBounds());

    // The smallest window, with the side panel closed and then open: the
    // row keeps clear of the arrow that shows.
    component->setSize(1024, 800);
    const auto expectRowClearOf = [&](const char* arrowName) {
        SCOPED_TRACE(arrowName);
        juce::Component* arrow = findDescendantNamed(*component, arrowName);
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->isEnabled());
        // What shows of the row: the part inside the tool bar.
        const juce::Rectangle<int> rowArea = component->getLocalArea(row, row->getLocalBounds())
                                                 .getIntersection(component->findChildWithID(
                                                     "subToolInsideControlComponent")->getBounds());
        for (auto* child : row->getChildren())
        {
            SCOPED_TRACE(child->getName().toStdString());
            EXPECT_TRUE(child->isVisible());
            // Each control has to lie inside the row itself as well as inside the part that shows,
            // and must not touch the arrow.
            EXPECT_TRUE(row->getLocalBounds().contains(child->getBounds()));
            const auto area = component->getLocalArea(row, child->getBounds());
            EXPECT_TRUE(rowArea.contains(area));
            EXPECT_FALSE(area.intersects(arrow->getBounds()));
        }
    };
    // A closed side panel sits just past the right edge: its x equals the component's width, 1024
    // here.
    ASSERT_EQ(component->findChildWithID("effectControlComponent")->getX(), component->getWidth());
    expectRowClearOf("leftArrowButton");
    component->controlChanged(findDescendantNamed(*component, "leftArrowButton"));
    // The panel needs time to slide in, so messages are pumped before its position is read. An x
    // below the width then means that it is open.
    pumpFor(400);
    ASSERT_LT(component->findChildWithID("effectControlComponent")->getX(), component->getWidth());
    expectRowClearOf("arrowRightButton");

    // Wide again, every control is back where the row laid it out.
    component->setSize(1920, 800);
    for (int i = 0; i < row->getNumChildComponents(); ++i)
    {
        // The bounds must match exactly, so a control that was moved or shrunk for the narrow
        // window may not keep any of that change.
        EXPECT_EQ(row->getChildComponent(i)->getBounds(), wide[(size_t) i]) << i;
        EXPECT_TRUE(row->getChildComponent(i)->isVisible()) << i;
    }
    component->shutdownComponent();
}
