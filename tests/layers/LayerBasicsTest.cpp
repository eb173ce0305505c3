// A layer on its own: names, saved state, tools, control pages, add-ons,
// sub-layers, region renders through the application and the user preset
// folder.
#include <gtest/gtest.h>

#include "StubLayers.h"
#include "tests/support/ToolNames.h"
#include "foundation/SxAppServices.h"
#include "foundation/SxPropertySet.h"
#include "layers/AddonCallback.h"
#include "layers/LayerRenderParams.h"
#include "tools/SxToolCallbacks.h"
#include "widgets/SxMainTabComponent.h"

// Exercises a single StubEffect through the calls that the stack, the panels and the application
// make on a layer. A layer reaches outward in two ways: through its callback pointer, set by hand
// here, and through the application, whose part StubHost plays while it exists. Ownership runs
// through the tests: a layer deletes the tools, add-ons and sub-layers it still holds, so objects
// on the test's stack have to leave its lists first. The recording stubs log requests in order,
// which lets the tests compare whole sequences.
TEST(LayerBasics, NameDefaultsToTheTypeName)
{
    StubEffect layer;
    EXPECT_EQ(layer.getName(), "Stub");
    EXPECT_EQ(layer.getCategoryName(), "Stub");
    layer.name = "Sky";
    EXPECT_EQ(layer.getName(), "Sky");

    SxPropertySet set;
    // A stored empty name replaces "Sky" and then counts as no name, so getName goes back to the
    // type name.
    set.setStringValue("layerName", "");
    layer.loadState(set, nullptr);
    EXPECT_EQ(layer.getName(), "Stub");
}

TEST(LayerBasics, LoadStateReadsVisibilityAsAnIntegerAndMarksDirty)
{
    struct Case
    {
        const char* stored; // null: key missing
        bool visible;
    };
    // Zero alone hides the layer: 7 and -1 show it just as 1 does, and a missing key also means
    // visible.
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"7", true}, Case{"-1", true}, Case{nullptr, true}})
    {
        StubEffect layer;
        // Starting from the opposite visibility and a cleared dirty flag proves that loadState
        // itself sets both.
        layer.setVisible(!c.visible);
        layer.setDirty(false);
        SxPropertySet set;
        if (c.stored != nullptr)
            set.setStringValue("visible", c.stored);
        layer.loadState(set, nullptr);
        EXPECT_EQ(layer.isVisible(), c.visible) << (c.stored ? c.stored : "missing");
        EXPECT_TRUE(layer.isDirty());
        // No case stores layerOpacity, so this is the default for a missing key.
        EXPECT_FLOAT_EQ(layer.opacity, 1.0f);
    }
}

TEST(LayerBasics, SavedStateRoundTrips)
{
    StubEffect a;
    a.name = "Portrait";
    a.opacity = 0.25f;
    a.setVisible(false);
    SxPropertySet set;
    a.saveState(set, nullptr);
    // The checks read the stored text, because the text form is what later loads depend on:
    // opacity as a decimal number and visibility as 0 or 1.
    EXPECT_EQ(set.getValue("layerName", {}), "Portrait");
    EXPECT_EQ(set.getValue("layerOpacity", {}), "0.25");
    EXPECT_EQ(set.getValue("visible", {}), "0");

    StubEffect b;
    b.loadState(set, nullptr);
    EXPECT_EQ(b.name, "Portrait");
    EXPECT_FLOAT_EQ(b.opacity, 0.25f);
    EXPECT_FALSE(b.isVisible());
}

TEST(ToolsOfALayer, TheFirstToolOfTheListIsCurrent)
{
    StubEffect layer;
    // These tools live on the test's stack, so both must be removed before the layer is destroyed;
    // its destructor deletes the tools still in the list.
    StubTool first(nullptr, "first"), second(nullptr, "second");
    layer.addTool(&first);
    layer.addTool(&second);
    EXPECT_EQ(nameOf(layer.getCurrentTool()), "first");

    layer.removeTool(&first);
    EXPECT_EQ(nameOf(layer.getCurrentTool()), "second");
    layer.removeTool(&first); // not in the list: nothing changes
    EXPECT_EQ(layer.getTools().size(), 1u);
    layer.removeTool(&second);
    EXPECT_EQ(layer.getCurrentTool(), nullptr);
    EXPECT_FALSE(layer.hasTools());
}

TEST(ToolsOfALayer, SetCurrentToolActivatesOnlyAnInactiveTool)
{
    StubEffect layer;
    RecordingLayerCallback callback;
    layer.callback = &callback;
    StubTool active(nullptr, "active"), inactive(nullptr, "inactive");
    active.setActive(true);

    // A tool that is already active becomes current without a request to the callback.
    layer.setCurrentTool(&active);
    EXPECT_EQ(nameOf(layer.getCurrentTool()), "active");
    EXPECT_TRUE(callback.activeToolRequests.empty());

    // An inactive tool becomes current too, and the callback is asked once to activate it.
    layer.setCurrentTool(&inactive);
    EXPECT_EQ(nameOf(layer.getCurrentTool()), "inactive");
    EXPECT_EQ(namesOf(callback.activeToolRequests), juce::StringArray("inactive"));
}

TEST(ToolsOfALayer, DeletingToolsForgetsTheActiveOne)
{
    StubHost host;
    int deletions = 0;
    {
        StubEffect layer;
        auto* a = new StubTool(&deletions);
        auto* b = new StubTool(&deletions);
        layer.addTool(a);
        layer.addTool(b);
        // The application points at a tool that is about to be deleted; without the forget call
        // that pointer would outlive the tool.
        host.activeTool = b;
        layer.deleteTools();
        EXPECT_EQ(deletions, 2);
        // Two tools are deleted but the application is told to forget only once.
        EXPECT_EQ(host.forgetCalls, 1);
        EXPECT_EQ(host.activeTool, nullptr);
        EXPECT_EQ(layer.getCurrentTool(), nullptr);

        // The destructor deletes the tools still held.
        layer.addTool(new StubTool(&deletions));
    }
    EXPECT_EQ(deletions, 3);
}

TEST(LayerControls, PagesAreBuiltNamedAndDestroyed)
{
    StubHost host;
    RecordingLayerCallback callback;

    // Overrides just the page count and the scrollbar choice, so the rest of the page building
    // runs as for the plain stub.
    struct ThreePages : StubEffect
    {
        int getNumTabPages() const override { return 3; }
        bool showsTabScrollbar() const override { return true; }
    };
    // 0 stands for the plain StubEffect, which still gets one page, hence max(1, pages) below.
    for (int pages : {0, 3})
    {
        std::unique_ptr<StubEffect> layer(pages == 0 ? new StubEffect() : new ThreePages());
        layer->callback = &callback;
        // On the stack, so the layer must never delete it: buildControls only empties the list,
        // and the tool is taken out again before the end of each round.
        StubTool kept;
        layer->addTool(&kept);
        layer->buildControls();
        EXPECT_FALSE(layer->hasTools()); // emptied, not deleted

        const auto tabs = layer->getTabPages();
        ASSERT_EQ((int) tabs.size(), std::max(1, pages));
        for (size_t i = 0; i < tabs.size(); ++i)
        {
            // Pages are named by their index, "0", "1" and "2", and only the first starts visible.
            EXPECT_EQ(tabs[i]->getName(), juce::String((int) i));
            EXPECT_EQ(tabs[i]->getBounds(), juce::Rectangle<int>(0, 0, 256, 1000));
            EXPECT_EQ(tabs[i]->isVisible(), i == 0);
            EXPECT_EQ(tabs[i]->scrollable, layer->showsTabScrollbar());
        }
        // The layer's own page takes the effect's control rows.
        auto* row = new SxComponent("row");
        tabs[0]->addFullWidthRow(row, false);
        tabs[0]->layoutRows();
        ASSERT_NE(tabs[0]->controller->findRowByName("row"), nullptr);
        // A row is not a direct child of the page: two parents up sits the inner component of the
        // scroller.
        EXPECT_EQ(row->getParentComponent()->getParentComponent()->getName(), "SxLayoutComponentScrollerInsideComponent");
        tabs[0]->addChildComponent(new juce::Component());

        // The active tool belongs to the layer: the application lets go of it.
        layer->addTool(&kept);
        host.activeTool = &kept;
        layer->destroyControls();
        EXPECT_TRUE(layer->getTabPages().empty());
        // Letting go of the active tool goes through the callback as a request for a null tool,
        // and it is the last request made.
        EXPECT_EQ(callback.activeToolRequests.back(), nullptr);
        // Needed before kept goes out of scope, since the layer would otherwise delete a stack
        // object. If the tool has already left the list, the call changes nothing.
        layer->removeTool(&kept);
    }
    EXPECT_EQ(StubEffect().getSelectedTabPage(), 0);
}

TEST(LayerControls, RegionRendersGoToTheApplication)
{
    StackFixture stack(6, 4);
    auto* effect = stack.add<StubEffect>();

    // No application: nothing happens and nothing breaks.
    effect->repaintRect(SxFloatRect(0, 0, 1, 1), false);

    StubHost host;
    // The host is there now, but the stack has not rendered, so there is no output size to build a
    // region from.
    effect->repaintAll(true); // no output image yet: nothing
    EXPECT_TRUE(host.regionRenders.empty());

    stack.manager.render(nullptr, false, false);
    effect->repaintAll(true);
    effect->repaintRect(SxFloatRect(1, 2, 3, 3), false);
    // The full region of the 6 x 4 image is 0, 0, 5, 3: the last two numbers are the last column
    // and row, width - 1 and height - 1. The explicit rectangle passes through unchanged.
    EXPECT_EQ(host.regionRenders,
              (std::vector<SxFloatRect>{SxFloatRect(0, 0, 5, 3), SxFloatRect(1, 2, 3, 3)}));
}

TEST(LayerControls, TheLayerLimitComesFromTheApplicationAndTheWorkingSizeFromTheDocument)
{
    // 10 is the limit with no application present.
    EXPECT_EQ(getMaxLayerCount(), 10);
    StubHost host;
    host.maxLayers = -1;
    // The application's number is passed on as it is, even when negative, so callers have to cope
    // with a value below zero.
    EXPECT_EQ(getMaxLayerCount(), -1);

    struct SmallDocument : LayerCallback
    {
        SxFloatRect getMaxWorkingSize() const override { return {0.0f, 0.0f, 1300.0f, 1300.0f}; }
    } document;
    // Declared after the document, so the layer is destroyed first and its callback pointer stays
    // valid for its whole life.
    StubEffect layer;
    // Without a callback the layer falls back to 1750 x 1750; with one, the document's size wins.
    EXPECT_EQ(layer.getMaxWorkingSize(), SxFloatRect(0, 0, 1750, 1750));
    layer.callback = &document;
    EXPECT_EQ(layer.getMaxWorkingSize(), SxFloatRect(0, 0, 1300, 1300));
}

namespace
{
// Counts the events that reach it and writes one key of its own on saving. The number of
// destructions goes to a counter outside the object, because it is read after the add-on is gone.
class CountingAddon : public AddonCallback
{
public:
    CountingAddon(Layer& owner, int* destroyed) : AddonCallback(owner), destroyedCounter(destroyed) {}
    ~CountingAddon() override { ++*destroyedCounter; }
    // Counts the call and answers true, since the count is above zero from the first call on.
    bool controlChanged(juce::Component*) override { return ++changes > 0; }
    void buildControls(Layer*) override {}
    void loadState(SxPropertySet&, LayerStateOptions*) override { ++loads; }
    void saveState(SxPropertySet& set, LayerStateOptions*) override { set.setStringValue("addon", "1"); }
    void imageChanged(SxImageRgbaBytes*, bool) override {}
    void controlsClosed() override {}
    void rescaleToImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void restoreScale(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    int changes = 0;
    int loads = 0;
    int* destroyedCounter;
};
} // namespace

TEST(LayerAddons, AddOnsAttachThemselvesAndReceiveTheLayersEvents)
{
    int destroyed = 0;
    {
        StubEffect layer;
        // Constructing the add-on is enough to attach it: the base class constructor enters it in
        // the owner's list, so there is no addAddon call here.
        auto* addon = new CountingAddon(layer, &destroyed);
        auto* early = new CountingAddon(layer, &destroyed);
        EXPECT_EQ(layer.getAddons().size(), 2u);
        // An add-on deleted by hand takes itself off the owner's list, which keeps the layer's
        // destructor from deleting it a second time.
        delete early;
        // One is left, and the layer's events below reach it.
        EXPECT_EQ(layer.getAddons().size(), 1u);

        juce::Component control;
        layer.controlChanged(&control);
        EXPECT_EQ(addon->changes, 1);
        SxPropertySet set;
        // The add-on writes into the same set as the layer, so its keys share one name space with
        // the layer's own.
        layer.saveState(set, nullptr);
        EXPECT_EQ(set.getValue("addon", {}), "1");
        layer.loadState(set, nullptr);
        EXPECT_EQ(addon->loads, 1);
    }
    // One deletion by hand and one by the layer's destructor.
    EXPECT_EQ(destroyed, 2);
}

namespace
{
// Writes "<name>.<call>" to a shared log for every call from the owner, and
// counts its own destruction.
class RecordingAddon : public AddonCallback
{
public:
    // The log is held by reference and written to even from the destructor, so it must be declared
    // before the layer that owns the add-on. The last argument fixes the answer of controlChanged.
    RecordingAddon(Layer& owner, const char* nameIn, std::vector<juce::String>& logIn, bool handlesChanges = false)
        : AddonCallback(owner), name(nameIn), log(logIn), handles(handlesChanges)
    {
    }
    ~RecordingAddon() override { record("deleted"); }
    void refresh() override { record("refresh"); }
    bool controlChanged(juce::Component*) override
    {
        record("controlChanged");
        return handles;
    }
    void buildControls(Layer*) override { record("buildControls"); }
    void loadState(SxPropertySet&, LayerStateOptions*) override { record("loadState"); }
    void saveState(SxPropertySet&, LayerStateOptions*) override { record("saveState"); }
    void imageChanged(SxImageRgbaBytes*, bool) override { record("imageChanged"); }
    void controlsClosed() override { record("controlsClosed"); }
    void rescaleToImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override { record("rescaleToImage"); }
    void restoreScale(SxImageRgbaBytes*, SxImageRgbaBytes*) override { record("restoreScale"); }
    void process(LayerRenderParams*) override { record("process"); }

private:
    void record(const char* call) { log.push_back(name + "." + call); }

    juce::String name;
    std::vector<juce::String>& log;
    bool handles;
};

// Drives every owner operation that calls the add-ons, in turn.
void callEveryOwnerOperation(StubEffect& layer)
{
    juce::Component control;
    SxPropertySet set;
    // One image serves as old, new, input and base image alike; only the fact that the calls
    // arrive matters here.
    SxHeld<SxImageRgbaBytes> image(new SxImageRgbaBytes(4, 4));
    LayerRenderParams params;
    params.inputImage = image.get();
    params.baseImage = image.get();
    layer.controlChanged(&control);
    // This is the call that reaches the add-ons as buildControls, which is why that entry comes
    // second in the expected log. The plain stub has no buttons of its own and returns null.
    EXPECT_EQ(layer.buildToolButtons(), nullptr);
    layer.refreshControls();
    layer.saveState(set, nullptr);
    layer.loadState(set, nullptr);
    layer.sourceImageChanged(image.get(), false);
    layer.rescaleToImage(image.get(), image.get());
    layer.restoreScale(image.get(), image.get());
    layer.process(&params);
    // Reaches the add-ons as controlsClosed.
    layer.destroyControls();
}

std::vector<juce::String> callsOf(std::initializer_list<const char*> names, const char* call)
{
    // Builds the expected log of one call: the names a and b with "process" give "a.process" and
    // "b.process".
    std::vector<juce::String> calls;
    for (const char* n : names)
        calls.push_back(juce::String(n) + "." + call);
    return calls;
}
} // namespace

// Without add-ons every owner operation does its own work alone; with them,
// each call reaches every entry of the list in order (an add-on registered
// twice hears it twice), whatever an earlier add-on answered.
TEST(LayerAddons, EveryOwnerCallReachesEveryEntryInListOrder)
{
    {
        // Also shows that an empty add-on list is valid for each of these operations.
        StubEffect bare;
        callEveryOwnerOperation(bare);
        EXPECT_TRUE(bare.getAddons().empty());
    }

    std::vector<juce::String> log;
    StubEffect layer;
    // This one answers true to controlChanged, so the log shows that a handled change still goes
    // on to the later add-ons.
    auto* first = new RecordingAddon(layer, "a", log, true);
    // The pointer is not kept: the add-on has attached itself, and the layer deletes it.
    new RecordingAddon(layer, "b", log);
    // A second entry for the same object; addAddon does not filter duplicates, so the list is now
    // a, b, a.
    layer.addAddon(first);
    EXPECT_FALSE(first->suppressControls);

    callEveryOwnerOperation(layer);
    std::vector<juce::String> expected;
    for (const char* call : {"controlChanged", "buildControls", "refresh", "saveState", "loadState", "imageChanged",
                             "rescaleToImage", "restoreScale", "process", "controlsClosed"})
    {
        // The entries of one call stand together before the next call begins: ten calls to three
        // entries give 30 log lines.
        const auto calls = callsOf({"a", "b", "a"}, call);
        expected.insert(expected.end(), calls.begin(), calls.end());
    }
    EXPECT_EQ(log, expected);
}

// removeAddon takes out the first equal entry only, and nothing for a
// stranger; destroying the owner deletes each distinct add-on exactly once,
// twice-registered ones included (a second delete fails under ASan).
TEST(LayerAddons, RemovalTakesTheFirstEntryAndTheOwnerDeletesEachAddonOnce)
{
    std::vector<juce::String> log;
    {
        StubEffect layer;
        auto* a = new RecordingAddon(layer, "a", log);
        new RecordingAddon(layer, "b", log);
        new RecordingAddon(layer, "c", log);
        layer.addAddon(a);

        StubEffect elsewhere;
        // Declared after its owner, so it is destroyed first and detaches itself; otherwise the
        // other layer would delete a stack object.
        RecordingAddon stranger(elsewhere, "stranger", log);
        layer.removeAddon(&stranger);
        EXPECT_EQ(layer.getAddons().size(), 4u);

        // The list goes from a, b, c, a to b, c, a. Taking out the last match instead would leave
        // a, b, c, and the log below would differ.
        layer.removeAddon(a);
        layer.controlChanged(nullptr);
        EXPECT_EQ(log, callsOf({"b", "c", "a"}, "controlChanged"));
        // The same add-on is in the list twice again when the layer is destroyed, which is the
        // case where a plain delete per entry would free it twice.
        layer.addAddon(a);
        log.clear();
    }
    std::vector<juce::String> deleted = log;
    // Sorted because the test fixes which add-ons are deleted and how often, not the order of
    // their deletion.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (callsOf({"a", "b", "c", "stranger"}, "deleted")));
}

TEST(LayerSubLayers, InsertAndRemoveKeepTheListInOrder)
{
    StubEffect layer;
    auto* a = new StubEffect();
    auto* b = new StubEffect();
    auto* c = new StubEffect();
    a->name = "a";
    b->name = "b";
    c->name = "c";
    layer.addSubLayer(a);
    layer.addSubLayer(b);
    layer.insertSubLayer(c, 0); // after position 0
    EXPECT_EQ(namesOf(layer.getSubLayers()), juce::StringArray("a", "c", "b"));

    StubEffect stranger;
    layer.removeSubLayer(&stranger);
    EXPECT_EQ(layer.getSubLayers().size(), 3u);
    // Removing a sub-layer hands it back to the caller, so the test deletes c itself; a and b stay
    // with the layer.
    layer.removeSubLayer(c);
    delete c;
    EXPECT_EQ(namesOf(layer.getSubLayers()), juce::StringArray("a", "b"));
}

TEST(LayerPresets, UserPresetsNeedMoreThanOneVisibleFile)
{
    StubEffect layer;
    const auto folder = layer.getUserPresetFolder();
    EXPECT_EQ(folder, SxAppServices::getUserDataFolder().getChildFile("EffectPresets").getChildFile("Stub"));
    // This relies on the preset folder holding no visible files when the test starts.
    EXPECT_FALSE(layer.hasUserPresets());

    const char bytes[] = "preset";
    // The size includes the zero that ends the text, so 7 bytes are written. The empty last
    // argument selects the layer's own folder.
    ASSERT_TRUE(Layer::writeUserPresetFile(layer, "one.pre", bytes, sizeof(bytes), {}));
    ASSERT_TRUE(folder.getChildFile(".hidden").replaceWithText("x"));
    // Two files are present, but the hidden one does not count, which leaves one visible file:
    // still too few.
    EXPECT_FALSE(layer.hasUserPresets());

    ASSERT_TRUE(Layer::writeUserPresetFile(layer, "two.pre", bytes, sizeof(bytes), {}));
    EXPECT_TRUE(layer.hasUserPresets());

    // Written again, a file is replaced.
    ASSERT_TRUE(Layer::writeUserPresetFile(layer, "two.pre", "ab", 2, {}));
    // Two bytes and not seven: the old content is gone, neither appended to nor partly kept.
    EXPECT_EQ(folder.getChildFile("two.pre").getSize(), 2);

    // A name as the last argument selects a folder of that name beside the layer's own, not inside
    // it.
    ASSERT_TRUE(Layer::writeUserPresetFile(layer, "x.pre", "ab", 2, "Landscape"));
    EXPECT_TRUE(folder.getSiblingFile("Landscape").getChildFile("x.pre").existsAsFile());
}

TEST(ToolCallbacks, DefaultsMapPointsUnchangedAndSpaceDabs)
{
    // Both clients override nothing, so the calls below run the base classes' own answers.
    struct BrushClient : SxBrushToolCallback
    {
    } brush;
    struct LineClient : SxBrushLineToolCallback
    {
    } line;

    const SxStrokePoint p(10.5f, 20.25f, 0.5f, 1.0f, 0.1f, -0.2f);
    const SxStrokePoint mapped = brush.mapPoint(p);
    EXPECT_EQ(std::vector<float>({mapped.x, mapped.y, mapped.pressure, mapped.orientation, mapped.tiltX, mapped.tiltY}),
              std::vector<float>({p.x, p.y, p.pressure, p.orientation, p.tiltX, p.tiltY}));
    // The two defaults differ for the same argument: for 40 a brush spaces its dabs by 5, an
    // eighth, and a line by 8, a fifth.
    EXPECT_FLOAT_EQ(brush.getDabSpacing(40.0f), 5.0f);
    EXPECT_FLOAT_EQ(line.getDabSpacing(40.0f), 8.0f);
    EXPECT_EQ(brush.getMaskImage(), nullptr);
    EXPECT_TRUE(line.shouldRerenderDirtyArea());
}
