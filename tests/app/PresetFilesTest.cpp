// Presets: writing and applying them, the naming dialogs and the replace
// question, the layer limit, the random look, the factory presets and the
// preview thread.
#include "app/PresetsFeature.h"
#include "tests/app/ProjectAndPresetFixtures.h"

#include <set>

#include "SxFixturePresets.h"
#include "app/FactoryPresets.h"
#include "app/PresetPreviewThread.h"
#include "foundation/SxResourceTables.h"
#include "widgets/SxActivity.h"
#include "widgets/SxImageButton.h"

namespace
{
// Looks only at direct children and goes by component name, not component ID. The first match in
// child order wins, and nullptr means there is none, so callers assert on the result before using
// it.
juce::Component* presetTestChildNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}
} // namespace

TEST_F(ProjectAndPresetTest, PresetsApplyBackUnchangedAndLayerPresetsAddUpToTheLimit)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));

    // The last argument picks the kind of preset: 0 gives one that replaces the stack, 1 one that
    // adds its layers, as the checks below show.
    const juce::File look = writeLevelsPreset(*component, "24 Ultra Prima", {4, 7}, 0);
    const juce::File three = writeLevelsPreset(*component, "Three", {1, 2, 3}, 1);
    EXPECT_EQ(StackFileKind::ver3, readStackFile(look).kind);
    EXPECT_EQ(3, readStackFile(three).set.getIntValue("LayerCount"));

    // ".pre" replaces the stack, ".prel" adds its layers on top.
    setLevels(*component, {9});
    EXPECT_TRUE(component->getPresetsFeature().applyPresetFile(look));
    ASSERT_TRUE(settle(*component));
    // The 9 set just before is gone, so the preset replaced the stack. Had it been added, the
    // levels would read 9, 4, 7.
    EXPECT_EQ((std::vector<int>{4, 7}), levelsOf(*component));
    EXPECT_TRUE(component->getPresetsFeature().applyPresetFile(three));
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ((std::vector<int>{4, 7, 1, 2, 3}), levelsOf(*component));

    // A preset kept in "Layer_Presets" adds too.
    const juce::File layerFolder = scratch.folder.getChildFile("Layer_Presets");
    ASSERT_TRUE(layerFolder.createDirectory());
    // The same bytes and the same ".pre" ending as the preset that replaced the stack above, so
    // only the folder's name can turn it into an adding one.
    ASSERT_TRUE(look.copyFileTo(layerFolder.getChildFile("Kept.pre")));
    EXPECT_TRUE(component->getPresetsFeature().applyPresetFile(layerFolder.getChildFile("Kept.pre")));
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ((std::vector<int>{4, 7, 1, 2, 3, 4, 7}), levelsOf(*component));
    EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");

    // Nine layers and three more: the alert, and the nine stay.
    setLevels(*component, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Nine and three would make twelve layers. The preset is refused as a whole, not cut down to
    // the layers that would still fit, while the seven layers reached above were accepted.
    EXPECT_FALSE(component->getPresetsFeature().applyPresetFile(three));
    EXPECT_EQ(1, component->tooManyLayersAlerts);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}), levelsOf(*component));
    auto* alert = presetTestChildNamed(*component, "ExceededLayers");
    ASSERT_NE(nullptr, alert);
    // Deleting a JUCE component also takes it out of its parent, so the main component keeps no
    // pointer to the alert when it is torn down.
    delete alert;
}

TEST_F(ProjectAndPresetTest, UnreadableOrEmptyPresetsChangeNothingAndSaySo)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    setLevels(*component, {2, 5});
    // A snapshot of the whole stack, not only the levels, so that a failed load that alters any
    // recorded setting shows up too.
    const juce::String before = stackOf(*component);

    juce::String problem;
    // This write succeeds, so the file itself is well formed. It is refused because it holds no
    // layers.
    ASSERT_TRUE(writeStackFile(scratch.file("empty.pre"), SxPropertySet(), {}, false, problem));
    // Starts with the same marker as a real preset file, so looking at the first four characters
    // is not enough to accept it.
    ASSERT_TRUE(scratch.file("garbage.pre").replaceWithText("VER3 but nothing else"));
    SxPropertySet xmlOnly;
    xmlOnly.setIntValue("LayerCount", 1);
    xmlOnly.setStringValue("ClassName0", "HoldingEffect");
    // Names a layer properly but is bare XML text rather than a file made by writeStackFile, and
    // as a preset that is refused.
    ASSERT_TRUE(scratch.file("xml.prel").replaceWithText(xmlOnly.createXml()->toString()));

    for (const char* name : {"empty.pre", "garbage.pre", "xml.prel", "missing.pre"})
    {
        SCOPED_TRACE(name);
        // Emptied for each name, so that the single message counted below belongs to this file and
        // not to the one before.
        component->messageBoxes.clear();
        // Choosing only puts up the overlay at once. The load itself runs later from the message
        // loop, which is why the title is checked before pumping and the outcome after it.
        component->presetChosen(scratch.file(name));
        ASSERT_NE(nullptr, component->getActivityOverlay());
        EXPECT_EQ(juce::String("Loading Preset"), component->getActivityOverlay()->getTitle());
        pumpFor(250);
        EXPECT_EQ(before, stackOf(*component));
        // The overlay may be deleted or merely hidden once the load has failed, and either counts
        // as gone.
        EXPECT_FALSE(component->getActivityOverlay() != nullptr && component->getActivityOverlay()->isVisible());
        ASSERT_EQ(1, component->messageBoxes.size());
        EXPECT_TRUE(component->messageBoxes[0].startsWith("Load Preset: "));
    }

    // Two picks within the delay: only the second is applied.
    const juce::File first = writeLevelsPreset(*component, "First", {11}, 0);
    const juce::File second = writeLevelsPreset(*component, "Second", {12}, 0);
    component->presetChosen(first);
    // The message loop does not run between the two picks, so the first is still waiting when the
    // second arrives.
    component->presetChosen(second);
    pumpFor(250);
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ(std::vector<int>{12}, levelsOf(*component));
}

TEST_F(ProjectAndPresetTest, TheNamingDialogAsksBeforeReplacingAndComesBackOnCancel)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    setLevels(*component, {6});
    const juce::File softLayers = writeLevelsPreset(*component, "Soft", {1}, 1);
    ASSERT_TRUE(softLayers.existsAsFile());

    // A failing ASSERT_ in here leaves only the lambda, not the test, so the waits after each call
    // still have to check that the entered name had its effect.
    const auto enterName = [&](const juce::String& name) {
        SxNamingDialog* dialog = component->getPresetsFeature().getCurrentNamingDialog();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(juce::String("PresetSaveDialog"), dialog->getName());
        // Clicks count once the dialog has slid in.
        ASSERT_TRUE(pumpUntil([dialog] { return !dialog->animator.isAnimating(dialog); }, 3000));
        dialog->textEditor->setText(name);
        dialog->okButton->triggerClick();
    };

    // Cancel: nothing written, the dialog comes back 400 ms later.
    component->okCancelAnswer = false;
    component->showSavePresetDialog();
    // Only Soft.prel exists while a Soft.pre is about to be saved. The question comes all the
    // same, so names clash across the two endings.
    enterName("Soft");
    ASSERT_TRUE(pumpUntil([&] { return !component->questions.isEmpty(); }, 5000));
    EXPECT_EQ(juce::String("Replace Preset? You already have a preset named \"Soft\". Would you like to replace it?"),
              component->questions[0]);
    EXPECT_FALSE(component->presetFolder.getChildFile("Soft.pre").exists());
    EXPECT_TRUE(softLayers.existsAsFile());
    // Still inside the 400 ms pause. Seeing no dialog here proves that the one found by the next
    // wait is a new one and not the old one left open.
    pumpFor(250);
    EXPECT_EQ(nullptr, component->getPresetsFeature().getCurrentNamingDialog());
    ASSERT_TRUE(pumpUntil([&] { return component->getPresetsFeature().getCurrentNamingDialog() != nullptr; }, 2000));

    // OK: Soft.pre is written and Soft.prel goes; the list reloads.
    component->okCancelAnswer = true;
    enterName("Soft");
    ASSERT_TRUE(pumpUntil([&] { return component->presetFolder.getChildFile("Soft.pre").existsAsFile(); }, 5000));
    EXPECT_FALSE(softLayers.exists());
    EXPECT_EQ(std::vector<int>{6}, levelsOf(*component));
    // The reload may come after the file has appeared on disk, so it gets a wait of its own.
    ASSERT_TRUE(pumpUntil([&] { return component->presetListReloads == 1; }, 2000));
    const StackFileContents written = readStackFile(component->presetFolder.getChildFile("Soft.pre"));
    EXPECT_EQ(stackOf(*component), pairsOf(written.set));

    // The layer-preset dialog has its own name and caption.
    component->getPresetsFeature().showSaveLayerPresetDialog();
    ASSERT_NE(nullptr, component->getPresetsFeature().getCurrentNamingDialog());
    EXPECT_EQ(juce::String("PresetLayersSaveDialog"), component->getPresetsFeature().getCurrentNamingDialog()->getName());
    // Nobody answers this dialog, so the test takes it down itself.
    delete component->getPresetsFeature().getCurrentNamingDialog();
}

TEST_F(ProjectAndPresetTest, ASeededRandomLookAppliesTheChosenEntry)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    component->applyRandomPreset();
    EXPECT_EQ(2, layersOf(*component).getNumLayers()); // no entries: nothing happens

    for (int level : {21, 22, 23})
    {
        juce::MemoryBlock bytes;
        // The preset goes through a file only to obtain its bytes, since random entries are held
        // in memory as a file name and a block of data. Each level appears twice, so the stack
        // read back later tells which entry was applied.
        ASSERT_TRUE(writeLevelsPreset(*component, "R" + juce::String(level), {level, level}, 0).loadFileAsData(bytes));
        component->randomEntries.emplace_back("R" + juce::String(level) + ".pre", bytes);
    }
    for (juce::int64 seed : {1, 2, 3, 77})
    {
        // A second generator with the same seed foretells the pick, which works only while the
        // draws are made in the same order as in applyRandomPreset. The first draw must be used up
        // although its value is ignored. The second is scaled by the three entries: 0.5 gives 1.5,
        // cut to 1, hence level 22. As nextFloat stays below 1, the pick never reaches 3.
        juce::Random expected(seed);
        expected.nextFloat(); // the group
        const int pick = (int) (expected.nextFloat() * 3.0f);
        juce::Random random(seed);
        component->applyRandomPreset(&random);
        ASSERT_TRUE(settle(*component));
        EXPECT_EQ((std::vector<int>{21 + pick, 21 + pick}), levelsOf(*component)) << seed;
        EXPECT_EQ("R" + juce::String(21 + pick) + ".pre", component->getPresetsFeature().getChosenPresetFile().getFileName());
    }
}

TEST_F(ProjectAndPresetTest, FactoryPresetsInstallTheEmbeddedBytesByVersion)
{
    // The table source is shared state that outlives this test, so the end of the test resets it
    // and releases the tables again.
    setResourceTableSource(SxBuiltInTable::factoryPresets,
                           SxGeneratedResources{SxFixturePresets::namedResourceListSize,
                                                SxFixturePresets::namedResourceList,
                                                SxFixturePresets::originalFilenames,
                                                &SxFixturePresets::getNamedResource});
    releaseResourceTables();
    const ScratchFolder scratch;
    const juce::File folder = scratch.folder.getChildFile("EffectPresets");

    // The folder does not exist yet, so installing has to create it. The result counts the presets
    // installed.
    EXPECT_EQ(2, installFactoryPresetFiles(folder, false));
    for (const char* name : {"24 Ultra Prima.pre", "12 Meringue.pre"})
    {
        const char* data = nullptr;
        int size = 0;
        ASSERT_TRUE(getFactoryPresetData(name, data, size));
        juce::MemoryBlock installed;
        ASSERT_TRUE(folder.getChildFile(name).loadFileAsData(installed));
        EXPECT_EQ(juce::MemoryBlock(data, (size_t) size), installed) << name;
    }
    juce::Array<juce::File> all;
    // Folders are searched for as well as files, so a stray subfolder would also spoil the count
    // of two.
    folder.findChildFiles(all, juce::File::findFilesAndDirectories, false, "*");
    EXPECT_EQ(2, all.size());
    // Installed in the table's order (24 before 12), whatever the embedded order.
    EXPECT_EQ(juce::String("24 Ultra Prima.pre"), getFactoryPresetInstallOrder()[0]);
    // The order lists 32 names while the fixtures embed two, so names without embedded data are
    // passed over and do not fail the install.
    EXPECT_EQ(32, getFactoryPresetInstallOrder().size());

    // Previous versions: 66000 and a first start rewrite, 67000 only without the folder.
    struct Case
    {
        int previous;
        bool folderExists, rewritten;
    };
    // 66000 and 0 lie below the 66816 passed in and overwrite even an edited file. 67000 and 67598
    // do not, and 67000 gets a fresh file only in the case where the folder is missing.
    for (const Case& c : {Case{66000, true, true}, Case{0, true, true}, Case{67000, true, false},
                          Case{67000, false, true}, Case{67598, true, false}})
    {
        SCOPED_TRACE(c.previous);
        folder.deleteRecursively();
        if (c.folderExists)
        {
            ASSERT_TRUE(folder.createDirectory());
            ASSERT_TRUE(folder.getChildFile("12 Meringue.pre").replaceWithText("edited"));
        }
        installFactoryPresetFiles(folder, factoryPresetsNeedReinstall(c.previous, 66816, 67598));
        // The size tells whose bytes are there: "edited" is 6 bytes long and the embedded preset
        // 23.
        EXPECT_EQ(c.rewritten ? 23 : 6, (int) folder.getChildFile("12 Meringue.pre").getSize());
    }
    resetResourceTableSources();
    releaseResourceTables();
}

TEST_F(ProjectAndPresetTest, ResettingTheDataFolderStaysInsideIt)
{
    const ScratchFolder scratch;
    const juce::File app = scratch.folder.getChildFile("Velumbra Pro");
    const juce::File outside = scratch.folder.getChildFile("outside");
    // Creating a file in JUCE also creates its missing parent folders, so these lines set up both
    // folder trees.
    ASSERT_TRUE(outside.getChildFile("keep.txt").create().wasOk());
    ASSERT_TRUE(app.getChildFile("EffectPresets/a.pre").create().wasOk());
    ASSERT_TRUE(app.getChildFile("EffectPresets/.hidden").create().wasOk());
    ASSERT_TRUE(app.getChildFile("top.txt").create().wasOk());
    ASSERT_TRUE(app.getChildFile(".settings").create().wasOk());
    // The link lies inside the data folder and points out of it. The reset must remove the link
    // itself without emptying the folder behind it.
    ASSERT_TRUE(outside.createSymbolicLink(app.getChildFile("link"), true));

    // Two refusals: an empty expected name, and a folder whose own name differs from the expected
    // one. Neither may delete anything.
    EXPECT_FALSE(resetApplicationDataFolder(app, ""));
    EXPECT_FALSE(resetApplicationDataFolder(outside, "Velumbra Pro"));
    EXPECT_TRUE(app.getChildFile("top.txt").exists());

    EXPECT_TRUE(resetApplicationDataFolder(app, "Velumbra Pro"));
    EXPECT_FALSE(app.getChildFile("top.txt").exists());
    // This folder goes with the hidden file in it, whereas a hidden file at the top level, such as
    // .settings, is kept.
    EXPECT_FALSE(app.getChildFile("EffectPresets").exists());
    // Both calls follow links, and the target still exists, so a link left behind would show up
    // here as a directory.
    EXPECT_FALSE(app.getChildFile("link").existsAsFile() || app.getChildFile("link").isDirectory());
    EXPECT_TRUE(app.getChildFile(".settings").exists());
    EXPECT_TRUE(outside.getChildFile("keep.txt").exists());

    // A link in place of the folder is refused.
    const juce::File linked = scratch.folder.getChildFile("linked").getChildFile("Velumbra Pro");
    ASSERT_TRUE(linked.getParentDirectory().createDirectory());
    // The link bears the expected name, so the name check alone would let it through. Being a link
    // is what gets it refused.
    ASSERT_TRUE(outside.createSymbolicLink(linked, true));
    EXPECT_FALSE(resetApplicationDataFolder(linked, "Velumbra Pro"));
    EXPECT_TRUE(outside.getChildFile("keep.txt").exists());
}

namespace
{
// Renders every preset as a small image of one grey and can hold inside a
// render until released.
class CountingPreviewThread : public PresetPreviewThread
{
  public:
    using PresetPreviewThread::PresetPreviewThread;

    // Both events are manual-reset and stay signalled, so a signal sent before the other side
    // waits is not lost, and once released, later renders pass straight through.
    juce::WaitableEvent entered{true}, released{true};
    std::atomic<bool> hold{false};
    std::atomic<bool> finishedRender{false};

  protected:
    SxImageRgbaBytes* renderPreset(const juce::File&, SxImageRgbaBytes& source, float) override
    {
        if (hold)
        {
            entered.signal();
            // Waits without a time limit and does not look at the thread's exit flag, so a held
            // render ends only when the test signals it.
            released.wait(-1);
        }
        // Takes the size of the source it is handed, so the widths the sink collects reveal how
        // far the thread shrank the photo.
        auto* image = new SxImageRgbaBytes(source.getWidth(), source.getHeight());
        image->fill(SxRgbaPixel::fromArgb(255, 100, 100, 100));
        // Set last, so true means that a render got past the hold and finished its image.
        finishedRender = true;
        return image;
    }
};
} // namespace

TEST_F(ProjectAndPresetTest, ThePreviewThreadRendersEffectPresetsOnceAndStopWaits)
{
    const ScratchFolder scratch;
    SxImageRgbaBytes photo(500, 400);
    juce::Array<juce::File> files{scratch.file("a.pre"), scratch.file("b.prel"), scratch.file("c.pre"),
                                  scratch.file("done.pre"), scratch.folder.getChildFile("Layer_Presets/d.pre")};
    std::vector<juce::String> delivered;
    std::vector<int> widths;
    auto sink = [&](const juce::File& file, const SxImageRgbaBytes& image) {
        delivered.push_back(file.getFileName());
        widths.push_back(image.getWidth());
    };
    {
        // Of the five files only a.pre and c.pre are due: b.prel and the one in Layer_Presets are
        // layer presets, and done.pre is listed as already rendered. The thread is destroyed at
        // the end of this block, before the results are compared.
        CountingPreviewThread thread(files, {scratch.file("done.pre").getFullPathName()}, sink, photo, "HoldingEffect");
        thread.startThread();
        ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 2; }, 5000));
    }
    EXPECT_EQ((std::vector<juce::String>{"a.pre", "c.pre"}), delivered);
    // The photo is 500 pixels wide, so the presets were rendered on a copy reduced to a width of
    // 300.
    EXPECT_EQ((std::vector<int>{300, 300}), widths);

    // Stopping waits for the preset being rendered.
    CountingPreviewThread held(files, {}, sink, photo, "HoldingEffect");
    // Must be set before the thread starts, or the first render could run through without
    // stopping.
    held.hold = true;
    held.startThread();
    // Makes sure a render is really under way before the thread is told to stop. Otherwise it
    // might exit without having begun one.
    ASSERT_TRUE(held.entered.wait(5000));
    // The test's own thread is about to block in waitForThreadToExit, so another thread has to let
    // the render go.
    std::thread releaser([&held] {
        juce::Thread::sleep(100);
        held.released.signal();
    });
    held.signalThreadShouldExit();
    held.waitForThreadToExit(-1);
    EXPECT_TRUE(held.finishedRender);
    // A std::thread that is still joinable when destroyed ends the program, so it is joined even
    // though its work is done.
    releaser.join();

    // This product never starts the thread.
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    // The timer is started by hand at 10 ms, and pumping for 150 ms leaves it ample time to fire,
    // so a missing thread is not just a timer that never ran.
    component->startTimer(GenericAppComponent::presetPreviewTimer, 10);
    pumpFor(150);
    EXPECT_FALSE(component->getPresetsFeature().hasPresetPreviewThread());
}
