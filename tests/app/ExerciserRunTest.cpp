// The exerciser on the product's main component (working at a smaller size)
// and a photo of the sample generator's: the script, then 60 seeded random
// steps, answered as a host answers them (save dialogs with a scratch file or
// cancelled, the crop question with yes), without writing outside the test's
// folders, opening anything or reaching past the loopback web host.
#include "tests/app/AppComponentFixtures.h"
#include "tests/app/ExerciserProgram.h"

#include <cstdlib>
#include <iostream>
#include <set>

#include <pwd.h>
#include <unistd.h>

#include "app/AppStartup.h"
#include "app/SxFileDialog.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraAppComponent.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxSystemRandom.h"
#include "panels/SxProShareController.h"
#include "platform/SxOpener.h"
#include "widgets/SxCallOutBox.h"
#include "tests/support/SxLoopbackHttpServer.h"

namespace
{
// The product's document working at up to 700 pixels on the longer side: the
// exerciser's checks do not depend on the size, and each of its steps renders
// the whole stack (about a sixth of the pixels of the product's 1750).
class SmallWorkingDocument : public VelumbraPaintingDocument
{
  public:
    SxFloatRect getMaxWorkingSize() const override { return SxFloatRect(0.0f, 0.0f, 700.0f, 700.0f); }
};

// The product's component with its message boxes and quitting recorded.
class ExercisedComponent : public VelumbraAppComponent
{
  public:
    juce::StringArray messageBoxes;
    int quits = 0;

  protected:
    std::unique_ptr<PaintingDocument> createDocument() override { return std::make_unique<SmallWorkingDocument>(); }
    void showMessageBox(const juce::String& title, const juce::String& text) override
    {
        messageBoxes.add(title + ": " + text);
    }
    void quitApplication() override { ++quits; }
};

// The names in a folder (not recursive).
std::set<juce::String> namesIn(const juce::File& folder)
{
    std::set<juce::String> names;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        names.insert(entry.getFile().getFileName());
    return names;
}

// The folders outside the test's own where a stray write would land: the
// user's real home and its settings, data and cache folders, and the working
// folder.
std::vector<juce::File> foldersOutsideTheScratch()
{
    std::vector<juce::File> folders{juce::File::getCurrentWorkingDirectory()};
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
    {
        const juce::File home(juce::String(user->pw_dir));
        for (const auto* sub : {"", ".config", ".local/share", ".cache"})
            folders.push_back(*sub != 0 ? home.getChildFile(sub) : home);
    }
    return folders;
}

// Entries of /tmp that name the product, other than the tests' own folders.
std::set<juce::String> productEntriesInTmp()
{
    std::set<juce::String> names;
    for (const auto& name : namesIn(juce::File("/tmp")))
        if (name.containsIgnoreCase("velumbra") && !name.startsWith("velumbra-test-"))
            names.insert(name);
    return names;
}

// Sets an environment variable for the guard's lifetime.
struct ScopedEnvironment
{
    ScopedEnvironment(const char* name, const juce::String& value) : name(name)
    {
        if (const char* old = std::getenv(name))
            saved = old, hadValue = true;
        setenv(name, value.toRawUTF8(), 1);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }
    const char* name;
    std::string saved;
    bool hadValue = false;
};
} // namespace

TEST_F(AppComponentTest, TheExerciserRunsOnTheProductWithinTheScratchFolder)
{
    const ScopedAppStartup startup;
    const ScratchFolder scratch;
    SxLoopbackHttpServer server;
    ASSERT_TRUE(server.isRunning());
    // Anything opened (a page, a file, a program) is written down here instead.
    const juce::File opened = scratch.file("opened.txt");
    const juce::File opener = scratch.file("opener.sh");
    ASSERT_TRUE(opener.replaceWithText("#!/bin/sh\necho \"$1\" >> '" + opened.getFullPathName() + "'\n"));
    ASSERT_TRUE(opener.setExecutePermission(true));
    const ScopedEnvironment openerGuard("VELUMBRA_OPENER", opener.getFullPathName());
    // The crop question is answered with yes.
    const auto savedConfirm = CropController::confirmCrop();
    CropController::confirmCrop() = [] { return true; };
    const juce::ScopeGuard restoreConfirm{[&] { CropController::confirmCrop() = savedConfirm; }};
    const auto outside = foldersOutsideTheScratch();
    std::vector<std::set<juce::String>> before;
    for (const auto& folder : outside)
        before.push_back(namesIn(folder));
    const auto tmpBefore = productEntriesInTmp();

    auto component = std::make_unique<ExercisedComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    ASSERT_NE(component->getSettings(), nullptr);
    component->getSettings()->setValue(SxOpener::makerWebHostKey, server.hostAndPort());
    component->buildUserInterface();
    const juce::File photo = scratch.file("sample-photo.jpg");
    {
        SxImageRgbaBytes* sample = makeSamplePhoto(960, 640, 1, juce::SystemStats::getNumCpus());
        ASSERT_EQ(savePhotoFile(*sample, photo, {}), SxPhotoSaveResult::saved);
        sample->release();
    }
    ASSERT_TRUE(component->openImage(photo, false));
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }, 300000));

    ExerciserProgram program(*component);
    SxSystemRandom::setSeed(53);
    TestAutomatedAddon exerciser(program);
    juce::Label actionLabel, countLabel;
    exerciser.setLabels(&actionLabel, &countLabel);

    // The first save dialog is answered with a scratch file, the others
    // cancelled; the save button's share pop-over is closed without a choice.
    int saved = 0, cancelled = 0, popoversClosed = 0;
    const juce::File savedPhoto = scratch.file("exercised.jpg");
    auto answerDialogs = [&] {
        if (component->getShareFeature().getShareBox() != nullptr)
        {
            component->getShareFeature().getSharePanel()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            ++popoversClosed;
        }
        while (auto* dialog = SxFileDialog::findShownOver(*component))
        {
            if (saved == 0)
            {
                dialog->getBrowser().setRoot(scratch.folder);
                dialog->getBrowser().setFileName(savedPhoto.getFileName());
                dialog->accept();
                ++saved;
            }
            else
            {
                dialog->cancel();
                ++cancelled;
            }
        }
    };
    // Enough random steps to reach a save and many share pop-overs; the
    // timing of 200 is the benchmark's.
    const int randomSteps = 60;
    const double start = juce::Time::getMillisecondCounterHiRes();
    auto runUntil = [&](int actions) {
        while (exerciser.getActionCount() < actions)
        {
            if (juce::Time::getMillisecondCounterHiRes() - start > 900000.0)
                return false;
            exerciser.step();
            pumpFor(10);
            answerDialogs();
        }
        return true;
    };

    ASSERT_TRUE(runUntil(22));
    EXPECT_EQ(countLabel.getText(), "Testing Action Count : 22");
    const double scriptMs = juce::Time::getMillisecondCounterHiRes() - start;
    exerciser.setRandomMode(true);
    ASSERT_TRUE(runUntil(22 + randomSteps));
    ASSERT_TRUE(pumpUntil([&] {
        answerDialogs();
        return !component->isRenderInProgress();
    }, 300000));
    const double totalMs = juce::Time::getMillisecondCounterHiRes() - start;
    std::cout << "exerciser: script " << juce::roundToInt(scriptMs) << " ms, script and " << randomSteps << " random steps "
              << juce::roundToInt(totalMs) << " ms; saves " << saved << ", cancelled " << cancelled
              << ", share pop-overs closed " << popoversClosed              << ", message boxes " << component->messageBoxes.size() << ", loopback requests "
              << server.requestCount() << "\n";

    // It ran: a save went to the scratch file and more were asked for.
    EXPECT_EQ(saved, 1);
    EXPECT_GT(popoversClosed, 10);
    EXPECT_TRUE(pumpUntil([&] { return savedPhoto.existsAsFile(); }, 60000));
    // The never-list: only the table's buttons, no quitting, nothing opened,
    // the web host still the loopback one, nothing new outside the scratch.
    EXPECT_TRUE(program.refusedNames.isEmpty()) << program.refusedNames.joinIntoString(", ");
    EXPECT_EQ(component->quits, 0);
    EXPECT_FALSE(opened.exists()) << opened.loadFileAsString();
    EXPECT_EQ(component->getSettings()->getValue(SxOpener::makerWebHostKey), server.hostAndPort());
    for (size_t i = 0; i < outside.size(); ++i)
        EXPECT_EQ(namesIn(outside[i]), before[i]) << outside[i].getFullPathName();
    EXPECT_EQ(productEntriesInTmp(), tmpBefore);

    // Nothing left modal or pending once the host stops.
    EXPECT_TRUE(pumpUntil([&] {
        answerDialogs();
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
    }, 20000));
    component->shutdownComponent();
    component.reset();
    pumpFor(50);
}
