// Project files: the round trip, the older forms and damaged files, and the
// Save Project / Open Project flows with their questions.
#include "app/PresetsFeature.h"
#include "app/ProjectsFeature.h"
#include "tests/app/ProjectAndPresetFixtures.h"

#include <csignal>
#include <sys/resource.h>

#include "app/DovoMainWindow.h"
#include "app/SxCommandLine.h"
#include "image/SxPhotoLoading.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Takes a main component through saving projects and opening them again, with the fixture's
// prepared answers in place of the file chooser and question boxes. A typical test opens a photo
// from a scratch folder, sets effect levels, saves, opens something else and compares stack, photo
// and messages with what it noted before. A save or an open can go on after the call returns, so
// the tests pump messages until a file or setting appears or the render settles. The two helpers
// make a patterned photo and hand-built file bytes.
SxImageRgbaBytes* projectTestPhoto(int width, int height)
{
    auto* image = new SxImageRgbaBytes(width, height);
    // Red follows x and green follows y, so a shifted or mirrored photo no longer matches. The
    // cast keeps the low byte: at x = 37, 37 * 7 = 259 becomes 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(SxRgbaPixel::fromArgb(255, (juce::uint8) (x * 7), (juce::uint8) (y * 5), 90), x, y);
    return image;
}

// Puts the magic number directly before the property stream. That is the ver2 form; a ver3 file
// has an offset and a length for the preview between the two.
juce::MemoryBlock projectBytes(int magic, const SxPropertySet& set)
{
    juce::MemoryOutputStream out;
    out.writeInt(magic);
    set.writeToStream(out);
    return out.getMemoryBlock();
}
} // namespace

// Reopens the project twice, through openProject and through a command-line request. The photo
// opened in between has another size (120 by 90 against 300 by 200), so a reopening that did
// nothing would fail the byte comparison.
TEST_F(ProjectAndPresetTest, AReopenedProjectHasTheSameStackPhotoResolutionAndColours)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));
    setLevels(*component, {3, 8});
    component->getProjectsFeature().getColorHistory().setColors({SxRgbaPixel::fromArgb(255, 10, 20, 30)});
    const juce::String stack = stackOf(*component);
    SxHeld<SxImageRgbaBytes> source(component->getDocument()->getSourceImage()->clone());

    const juce::File project = scratch.file("work.dovp");
    ASSERT_TRUE(component->getProjectsFeature().saveProjectTo(project));
    EXPECT_TRUE(component->getProjectsFeature().isDocumentSaved());
    const StackFileContents contents = readStackFile(project);
    EXPECT_EQ(StackFileKind::ver3, contents.kind);
    EXPECT_GT(contents.previewLength, 0);

    // Something else is opened, then the project again.
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "other.png", 120, 90)));
    // Without this the saved colour could still be in the history, and the check below would pass
    // even if the project did not restore it.
    component->getProjectsFeature().getColorHistory().clearColors();
    component->openProject(project);
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ(stack, stackOf(*component));
    EXPECT_TRUE(sameBytes(*source, *component->getDocument()->getSourceImage()));
    EXPECT_EQ(72.0, component->getDocument()->getResolution().x);
    EXPECT_EQ(SxRgbaPixel::fromArgb(255, 10, 20, 30), component->getProjectsFeature().getColorHistory().getColors().at(0));
    // After opening, ImagePath names the project. saveProject goes by this setting when it writes
    // in place instead of asking for a name.
    EXPECT_EQ(project.getFullPathName(), component->getSettings()->getValue("ImagePath"));
    EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");

    // A later start of the program hands the project over by its name.
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "other.png", 120, 90)));
    openRequestedFile(*component, SxCommandLine::readHandedOverCommandLine("work.dovp", scratch.folder));
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ(stack, stackOf(*component));
    EXPECT_TRUE(sameBytes(*source, *component->getDocument()->getSourceImage()));
}

// One component opens the files in turn, so a failed open is compared with the document that the
// last good project left behind, not with the photo opened first.
TEST_F(ProjectAndPresetTest, OlderFormsOpenAndDamagedOrPhotolessFilesChangeNothing)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 80, 60)));

    SxHeld<SxImageRgbaBytes> photo(projectTestPhoto(40, 30));
    SxPropertySet withPhoto;
    withPhoto.setIntValue("LayerCount", 1);
    withPhoto.setStringValue("ClassName1", "HoldingEffect");
    withPhoto.setStringValue("EffectDictionary1", "<plist><dict><key>level</key><string>6</string></dict></plist>");
    ASSERT_TRUE(photo->writeToPropertySet(withPhoto, "ORIG_IMAGE", false));
    // Copied before the DPI values are added, so withPhoto stays without them. The values differ
    // so that swapped width and height would show.
    SxPropertySet withDpi = withPhoto;
    withDpi.setStringValue("doc_WidthDPI", "300");
    withDpi.setStringValue("doc_HeightDPI", "240");
    SxPropertySet withoutPhoto;
    withoutPhoto.setIntValue("LayerCount", 0);

    juce::MemoryOutputStream xmlForm;
    xmlForm.writeInt(1);
    SxPropertySet xmlStack;
    xmlStack.setIntValue("LayerCount", 1);
    xmlStack.setStringValue("ClassName1", "HoldingEffect");
    xmlForm << xmlStack.createXml()->toString(juce::XmlElement::TextFormat().singleLine());
    // Writing a juce::String with << adds no terminator. This zero byte marks where the XML text
    // ends and the photo's image chunk begins.
    xmlForm.writeByte(0);
    ASSERT_TRUE(photo->writeImageChunk(xmlForm));

    juce::String problem;
    ASSERT_TRUE(writeStackFile(scratch.file("ver3.dovp"), withPhoto, {}, false, problem));
    ASSERT_TRUE(writeStackFile(scratch.file("nophoto.dovp"), withoutPhoto, {}, false, problem));
    scratch.file("ver2.dovp").replaceWithData(projectBytes(stackFileMagicVer2, withDpi).getData(),
                                              projectBytes(stackFileMagicVer2, withDpi).getSize());
    scratch.file("xml.dovp").replaceWithData(xmlForm.getData(), xmlForm.getDataSize());
    auto cut = projectBytes(stackFileMagicVer2, withPhoto);
    cut.setSize(cut.getSize() - 40);
    scratch.file("cut.dovp").replaceWithData(cut.getData(), cut.getSize());
    scratch.file("text.dovp").replaceWithText("not a project at all");

    // The DPI and layer columns are read only for files that open. The layers column counts effect
    // layers, so 1 means getNumLayers() gives 2, with layer 0.
    struct Case
    {
        const char* file;
        bool opens;
        double dpiX, dpiY;
        int layers;
    };
    // The order of the rows matters. The xml stack holds no DPI values, yet its row expects 300 by
    // 240, which is what the ver2 project opened just before it left in the document.
    for (const Case& c : {Case{"ver3.dovp", true, 72, 72, 1}, Case{"ver2.dovp", true, 300, 240, 1},
                          Case{"xml.dovp", true, 300, 240, 1}, Case{"nophoto.dovp", false, 0, 0, 0},
                          Case{"cut.dovp", false, 0, 0, 0}, Case{"text.dovp", false, 0, 0, 0},
                          Case{"missing.dovp", false, 0, 0, 0}})
    {
        SCOPED_TRACE(c.file);
        component->messageBoxes.clear();
        const juce::String stackBefore = stackOf(*component);
        const int widthBefore = component->getDocument()->getSourceImage()->getWidth();
        component->openProject(scratch.file(c.file));
        ASSERT_TRUE(settle(*component));
        if (c.opens)
        {
            EXPECT_TRUE(component->messageBoxes.isEmpty());
            EXPECT_TRUE(sameBytes(*photo, *component->getDocument()->getSourceImage()));
            EXPECT_EQ(c.dpiX, component->getDocument()->getResolution().x);
            EXPECT_EQ(c.dpiY, component->getDocument()->getResolution().y);
            EXPECT_EQ(c.layers + 1, layersOf(*component).getNumLayers());
        }
        else
        {
            ASSERT_EQ(1, component->messageBoxes.size());
            EXPECT_TRUE(component->messageBoxes[0].startsWith("Open Project: ")) << component->messageBoxes[0];
            EXPECT_EQ(stackBefore, stackOf(*component));
            EXPECT_EQ(widthBefore, component->getDocument()->getSourceImage()->getWidth());
        }
    }
}

// Covers a save under a chosen name, a cancelled chooser and a write that the system refuses. The
// last part starts from the unsaved state that the cancelled save left.
TEST_F(ProjectAndPresetTest, SaveProjectNamesTheFileAndCancelChangesNothing)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));

    struct Case
    {
        const char* chosen;
        const char* written;
    };
    // The project extension replaces an existing one and is added where there is none, so choosing
    // photo.png does not aim the save at the photo itself.
    for (const Case& c : {Case{"photo.png", "photo.dovp"}, Case{"typed", "typed.dovp"}})
    {
        SCOPED_TRACE(c.chosen);
        component->chooserAnswer = scratch.file(c.chosen);
        component->saveProject(false);
        ASSERT_TRUE(pumpUntil([&] { return scratch.file(c.written).existsAsFile(); }, 5000));
        EXPECT_EQ(StackFileKind::ver3, readStackFile(scratch.file(c.written)).kind);
        EXPECT_EQ(juce::String("Save Project Location"), component->chooserTitles.strings.getLast());
    }

    // Two changes make the document unsaved; a cancelled chooser keeps it so
    // and drops the file that was waiting to open.
    component->documentLayerChanged();
    component->documentLayerChanged();
    ASSERT_FALSE(component->getProjectsFeature().isDocumentSaved());
    component->getSettings()->setValue("NeedsToLoadImagePath", scratch.file("photo.png").getFullPathName());
    component->chooserAnswer = juce::File();
    component->saveProject(true);
    // Nothing should happen here, so there is no condition to wait for. The fixed time lets a late
    // write or open show itself.
    pumpFor(200);
    EXPECT_FALSE(component->getProjectsFeature().isDocumentSaved());
    EXPECT_EQ(juce::String(), component->getSettings()->getValue("NeedsToLoadImagePath"));

    // A project saved in place that cannot be written (the process may write
    // no file beyond 64 bytes) stays unsaved, keeps the old file and says so.
    const juce::File inPlace = scratch.file("kept.dovp");
    ASSERT_TRUE(inPlace.replaceWithText("old"));
    component->getSettings()->setValue("ImagePath", inPlace.getFullPathName());
    struct rlimit old {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, which is the case under test.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Only the soft limit goes down. The hard limit stays, so the process can raise the soft one
    // again without special rights.
    limited.rlim_cur = 64;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    component->saveProject(false);
    // The limit covers the whole process, so it is lifted before the checks: a failing ASSERT
    // leaves the test at once and would keep it in force for later tests. Nothing is pumped before
    // this point, so the refused write has to happen inside saveProject.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(component->getProjectsFeature().isDocumentSaved());
    EXPECT_EQ(juce::String("old"), inPlace.loadFileAsString());
    ASSERT_FALSE(component->messageBoxes.isEmpty());
    EXPECT_TRUE(component->messageBoxes.strings.getLast().startsWith("Save Project: "));
}

// The current work has level 9 and the wanted project level 5, so the levels alone tell which of
// the two is open at each step.
TEST_F(ProjectAndPresetTest, AnsweringYesSavesFirstAndOpensTheProjectAfterTheWrite)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "first.png", 64, 48)));
    const juce::File wanted = scratch.file("wanted.dovp");
    setLevels(*component, {5});
    ASSERT_TRUE(component->getProjectsFeature().saveProjectTo(wanted));

    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "second.png", 50, 40)));
    setLevels(*component, {9});
    component->documentLayerChanged();
    component->documentLayerChanged();
    ASSERT_FALSE(component->getProjectsFeature().isDocumentSaved());

    // Cancel: nothing happens.
    component->yesNoCancelAnswer = 0;
    component->openProject(wanted);
    EXPECT_EQ(std::vector<int>{9}, levelsOf(*component));

    // Yes: a name is asked for, the work is written, then the project opens.
    component->yesNoCancelAnswer = 1;
    component->chooserAnswer = scratch.file("mywork");
    component->openProject(wanted);
    ASSERT_EQ(juce::String("Save Image? You have unsaved changes. Would you like to save?"),
              component->questions.strings.getLast());
    // The old stack must still be there when the call returns, because the work has to be written
    // before the project replaces it.
    EXPECT_EQ(std::vector<int>{9}, levelsOf(*component));
    // Waiting for the setting comes first: settle returns at once when no render is running, so on
    // its own it could end before the project had opened.
    ASSERT_TRUE(pumpUntil([&] { return component->getSettings()->getValue("ImagePath") == wanted.getFullPathName(); },
                          5000));
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ(StackFileKind::ver3, readStackFile(scratch.file("mywork.dovp")).kind);
    EXPECT_EQ(std::vector<int>{5}, levelsOf(*component));
}

// A save asked for during a render is put off and then carried out without a second request, both
// in place and under a name from the chooser.
TEST_F(ProjectAndPresetTest, ASaveAskedForDuringARenderHappensWhenTheRenderEnds)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    setLevels(*component, {6});

    // Saved in place (the document is a project), and under a chosen name.
    const juce::File inPlace = scratch.file("in place.dovp");
    ASSERT_TRUE(component->getProjectsFeature().saveProjectTo(inPlace));
    ASSERT_TRUE(inPlace.deleteFile());
    struct Case
    {
        const char* imagePath;
        juce::File written;
    };
    for (const Case& c : {Case{"in place.dovp", inPlace}, Case{"photo.png", scratch.file("chosen.dovp")}})
    {
        SCOPED_TRACE(c.imagePath);
        // This setting picks the route: the .dovp path is written in place, while the photo path
        // brings up the chooser, whose answer becomes chosen.dovp.
        component->getSettings()->setValue("ImagePath", scratch.file(c.imagePath).getFullPathName());
        component->chooserAnswer = scratch.file("chosen");
        component->chooserTitles.clear();
        component->documentLayerChanged();
        component->documentLayerChanged();
        ASSERT_FALSE(component->getProjectsFeature().isDocumentSaved());

        ASSERT_TRUE(startHeldRender(*component));

        // Nothing is written or asked while the worker holds the stack; the
        // busy box says the save comes next.
        component->saveProject(false);
        pumpFor(100);
        EXPECT_FALSE(c.written.exists());
        EXPECT_TRUE(component->chooserTitles.isEmpty());
        ASSERT_NE(component->getActivityOverlay(), nullptr);
        EXPECT_EQ(component->getActivityOverlay()->getTitle(), "Saving Project...");

        // The flag is cleared before the signal, so a worker that wakes up finds it already off.
        HoldingEffect::shared().hold = false;
        HoldingEffect::shared().released.signal();
        ASSERT_TRUE(pumpUntil([&] { return c.written.existsAsFile(); }, 20000));
        ASSERT_TRUE(settle(*component));
        EXPECT_EQ(StackFileKind::ver3, readStackFile(c.written).kind);
        EXPECT_TRUE(component->getProjectsFeature().isDocumentSaved());
        EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");
    }
}

// One layer with broken settings must not cost the user the file. That layer stays in the stack at
// level 0, the others keep their levels, and a message names it.
TEST_F(ProjectAndPresetTest, FilesWithAnUnreadableLayerOpenAndSayWhichOne)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    const juce::File project = scratch.file("work.dovp");
    setLevels(*component, {3, 8});
    ASSERT_TRUE(component->getProjectsFeature().saveProjectTo(project));
    const juce::File look = writeLevelsPreset(*component, "Look", {4, 7}, 0);
    const juce::File layers = writeLevelsPreset(*component, "Layers", {1, 2}, 1);

    struct Case
    {
        juce::File file;
        const char* damagedKey; // the first layer's settings, no longer XML
        const char* title;
        std::vector<int> levelsAfter;
    };
    // The project and the .pre file number layer 0 too, so their first effect has key 1; the .prel
    // file holds only the selected effects and starts at 0. The first two replace the stack, so
    // {3, 8} comes back as {0, 8}. The .prel file adds to it, so the 9 already there is followed
    // by 0 and 2.
    const Case cases[] = {
        {project, "EffectDictionary1", "Open Project", {0, 8}},
        {look, "EffectDictionary1", "Load Preset", {0, 7}},
        {layers, "EffectDictionary0", "Load Preset", {9, 0, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName());
        StackFileContents contents = readStackFile(c.file);
        ASSERT_TRUE(contents.isValid());
        // Makes sure the key exists and holds good XML. With a wrong key the next line would add
        // an entry instead of damaging the layer.
        ASSERT_TRUE(contents.set.getXmlValue(c.damagedKey) != nullptr);
        contents.set.setStringValue(c.damagedKey, "<plist><dict><key>level</key>");
        juce::String problem;
        const juce::File damaged = scratch.file("damaged " + c.file.getFileName());
        ASSERT_TRUE(writeStackFile(damaged, contents.set, {}, false, problem)) << problem;

        setLevels(*component, {9});
        component->yesNoCancelAnswer = 2; // unsaved changes are not kept
        component->messageBoxes.clear();
        if (c.file == project)
            component->openProject(damaged);
        else
            EXPECT_TRUE(component->getPresetsFeature().applyPresetFile(damaged));
        ASSERT_TRUE(settle(*component));
        EXPECT_EQ(c.levelsAfter, levelsOf(*component));
        // Comparing whole arrays also shows that there was just one message. The .prel layer is
        // called Layer 1 as well, although its key ends in 0.
        EXPECT_EQ(component->messageBoxes,
                  juce::StringArray(juce::String(c.title) + ": Some layers in \"" + damaged.getFileName() +
                                    "\" could not be read:\nLayer 1 (Holding) is back at its default settings."));
    }
}
