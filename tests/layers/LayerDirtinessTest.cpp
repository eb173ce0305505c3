// Dirty propagation through the stack and the selection rules of the manager.
#include <gtest/gtest.h>

#include "StubLayers.h"

namespace
{
// photo, effect e1, effect e2, compositor c (a canvas-like layer on top).
struct DirtyStack : StackFixture
{
    DirtyStack()
    {
        e1 = add<StubEffect>();
        e2 = add<StubEffect>();
        c = add<StubCompositor>();
        e1->name = "e1";
        e2->name = "e2";
        c->name = "c";
        // This render leaves all four flags clean, so any flag a test then finds set comes from
        // that test's own calls.
        manager.render(nullptr, false, false);
    }
    // Reads the flags from the bottom up: index 0 is the photo, then come e1, e2 and c, so {false,
    // true, false, true} means that e1 and c are dirty.
    std::vector<bool> dirtyFlags() const
    {
        std::vector<bool> flags;
        for (auto* layer : manager.getLayers())
            flags.push_back(layer->isDirty());
        return flags;
    }
    StubEffect* e1;
    StubEffect* e2;
    StubCompositor* c;
};
} // namespace

TEST(LayerDirtiness, MarkDirtyFromMarksTheLayerAndTheCompositorsAboveIt)
{
    DirtyStack stack;
    ASSERT_EQ(stack.dirtyFlags(), (std::vector<bool>{false, false, false, false}));

    // e2 lies above e1 but stays clean, because it is no compositor. The false argument holds back
    // the render request; the call with true further down sends one, with a null rectangle.
    stack.manager.markDirtyFrom(stack.e1, false);
    EXPECT_EQ(stack.dirtyFlags(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(stack.managerCallback.renderRequests, 0);

    stack.manager.markDirtyFrom(stack.e2, true);
    EXPECT_EQ(stack.managerCallback.renderRequests, 1);
    EXPECT_TRUE(stack.managerCallback.lastRectWasNull);
}

TEST(LayerDirtiness, MarkDirtyAboveLeavesTheLayerItselfAndReportsDirtinessAbove)
{
    DirtyStack stack;
    // c is the top layer, so nothing lies above it: the call returns false and c itself stays
    // clean. From e1 the compositor c is found and marked, which makes the result true.
    EXPECT_FALSE(stack.manager.markDirtyAbove(stack.c, false));
    EXPECT_EQ(stack.dirtyFlags(), (std::vector<bool>{false, false, false, false}));

    EXPECT_TRUE(stack.manager.markDirtyAbove(stack.e1, false));
    EXPECT_EQ(stack.dirtyFlags(), (std::vector<bool>{false, false, false, true}));

    // An effect above counts only when it is dirty already.
    stack.manager.render(nullptr, false, false);
    stack.e2->setDirty(true);
    EXPECT_TRUE(stack.manager.markDirtyAbove(stack.e1, true));
    EXPECT_EQ(stack.managerCallback.renderRequests, 1);
}

TEST(LayerDirtiness, DeletingALayerMarksTheCompositorsFromItsPlaceUp)
{
    DirtyStack stack;
    // With e2 gone, c moves from index 3 to 2 and is marked, since its input has changed; e1 below
    // the gap stays clean.
    stack.manager.deleteLayer(stack.e2);
    EXPECT_EQ(stack.manager.getNumLayers(), 3);
    EXPECT_EQ(stack.dirtyFlags(), (std::vector<bool>{false, false, true}));

    // A layer that is not in the stack is not deleted.
    StubEffect stranger;
    stack.manager.deleteLayer(&stranger);
    EXPECT_EQ(stack.manager.getNumLayers(), 3);
}

TEST(LayerDirtiness, ALayersRenderRequestMarksAndAsksTheManager)
{
    DirtyStack stack;
    const SxFloatRect rect(1, 1, 2, 2);
    // The request goes from the layer through the manager to managerCallback. e2 and the
    // compositor c are marked on the way, and the rectangle arrives as non-null; the null one
    // further down stays null.
    stack.e2->requestRender(&rect);
    EXPECT_EQ(stack.dirtyFlags(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(stack.managerCallback.renderRequests, 1);
    EXPECT_FALSE(stack.managerCallback.lastRectWasNull);

    stack.e1->requestRender(nullptr);
    EXPECT_TRUE(stack.e1->isDirty());
    EXPECT_EQ(stack.managerCallback.renderRequests, 2);
    EXPECT_TRUE(stack.managerCallback.lastRectWasNull);
}

TEST(LayerDirtiness, SetDirtyReachesEverySubLayer)
{
    StubEffect layer;
    auto* sub = new StubEffect();
    auto* subSub = new StubEffect();
    sub->addSubLayer(subSub);
    layer.addSubLayer(sub);

    // Clearing first gives a known state, so the true read at the end must come from the second
    // call. subSub sits two levels down, so the flag has to be passed on recursively.
    layer.setDirty(false);
    EXPECT_FALSE(sub->isDirty());
    EXPECT_FALSE(subSub->isDirty());
    layer.setDirty(true);
    EXPECT_TRUE(subSub->isDirty());
}

TEST(LayerSelection, SelectionFollowsTheStack)
{
    DirtyStack stack;
    // Index 0 stands for "nothing selected" here, although it is also the photo's position; the
    // null layer settles which is meant.
    EXPECT_EQ(stack.manager.getSelectedIndex(), 0);
    EXPECT_EQ(stack.manager.getSelectedLayer(), nullptr);

    // true replaces the selection and false adds to it, so e1 and c end up selected together. The
    // index is that of the lower one, and each call reports one selection change.
    stack.manager.selectLayer(stack.e1, true);
    stack.manager.selectLayer(stack.c, false);
    EXPECT_EQ(stack.manager.getSelectedIndex(), 1);
    EXPECT_EQ(namesOf(stack.manager.getSelectedLayers()), juce::StringArray("e1", "c"));
    EXPECT_EQ(stack.managerCallback.selectionChanges, 2);

    stack.manager.selectLayer(stack.e2, true);
    EXPECT_EQ(namesOf(stack.manager.getSelectedLayers()), juce::StringArray("e2"));

    // A new layer goes directly above the selection.
    auto* added = new StubEffect();
    stack.manager.addLayerAboveSelected(added);
    EXPECT_EQ(stack.manager.findLayer(added), 3);
    EXPECT_TRUE(rendersThrough(*added, stack.managerCallback));

    // A selected sub-layer is found through its parent.
    auto* sub = new StubEffect();
    sub->name = "sub";
    sub->parent = stack.e1;
    stack.e1->addSubLayer(sub);
    // sub is not in the stack's own list, so the selected index is 0 although a layer is selected.
    // Adding above it falls back on the parent: e1 is at 1, so the new layer goes to 2.
    stack.manager.selectLayer(sub, true);
    EXPECT_EQ(namesOf({stack.manager.getSelectedLayer()}), juce::StringArray("sub"));
    EXPECT_EQ(stack.manager.getSelectedIndex(), 0);
    auto* aboveParent = new StubEffect();
    stack.manager.addLayerAboveSelected(aboveParent);
    EXPECT_EQ(stack.manager.findLayer(aboveParent), 2);
}

TEST(LayerSelection, TheCanvasLayerMovesDirectlyAboveThePhoto)
{
    StackFixture stack;
    stack.photoLayer->name = "photo";
    auto* effect = stack.add<StubEffect>();
    effect->name = "effect";
    auto* canvas = stack.add<StubCanvas>();
    canvas->name = "canvas";
    EXPECT_EQ(namesOf({stack.manager.getCanvasLayer()}), juce::StringArray("canvas"));

    // The canvas moves from index 2 to 1 and pushes effect up. getFirstEffectLayer goes by
    // position, so it then returns the canvas.
    stack.manager.moveCanvasLayerToBottom();
    EXPECT_EQ(namesOf(stack.manager.getLayers()), juce::StringArray("photo", "canvas", "effect"));
    EXPECT_EQ(namesOf({stack.manager.getFirstEffectLayer()}), juce::StringArray("canvas"));
    EXPECT_EQ(namesOf({stack.manager.getPhotoLayer()}), juce::StringArray("photo"));

    effect->setVisible(false);
    EXPECT_FALSE(stack.manager.isAnyLayerAboveVisible(canvas));
    EXPECT_TRUE(stack.manager.isAnyLayerAboveVisible(stack.photoLayer));
}

TEST(LayerSelection, ReplacingTheEffectLayerKeepsThePhoto)
{
    StackFixture stack;
    stack.photoLayer->name = "photo";
    stack.add<StubEffect>()->name = "effect";
    auto* replacement = new OtherStubEffect();
    replacement->name = "replacement";
    replacement->setDirty(false);
    stack.manager.replaceEffectLayer(replacement, true);
    EXPECT_EQ(namesOf(stack.manager.getLayers()), juce::StringArray("photo", "replacement"));
    EXPECT_TRUE(replacement->isDirty());

    stack.manager.removeAllLayers(false, true);
    EXPECT_EQ(namesOf(stack.manager.getLayers()), juce::StringArray("photo"));
}
