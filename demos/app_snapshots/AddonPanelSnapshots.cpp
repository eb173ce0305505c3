// Panel pieces shown under the product's main component over the sample
// painting, in a status strip below it: the document-size row
// (addons-document-size) and, after a click on its text, its size editor
// open over the window (addons-document-size-popover); and the product after
// the exerciser's script, seeded, with its two labels in the strip
// (exerciser-after-script).
#include <iostream>
#include <vector>

#include "app/GenericAppDocument.h"
#include "app/SxFileDialog.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/SnapshotLayerHosts.h"
#include "extras/tools/DocumentSizeAddon.h"
#include "extras/tools/TestAutomatedAddon.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxRandomNumbers.h"
#include "panels/SxProShareController.h"
#include "platform/SxOpener.h"
#include "tests/app/ExerciserProgram.h"
#include "tools/CropController.h"
#include "widgets/SxLabel.h"

namespace
{
// The main component with a grey status strip under it, as one picture and
// as the component's window: pop-overs open over the whole.
class MainWithStatusStrip : public juce::Component
{
public:
    explicit MainWithStatusStrip(VelumbraAppComponent& shown) : main(shown)
    {
        addAndMakeVisible(main);
        addAndMakeVisible(strip);
        main.setTopLeftPosition(0, 0);
        strip.setBounds(0, main.getHeight(), main.getWidth(), stripHeight);
        setSize(main.getWidth(), main.getHeight() + stripHeight);
    }
    ~MainWithStatusStrip() override { removeChildComponent(&main); }

    static constexpr int stripHeight = 30;
    VelumbraAppComponent& main;
    SnapshotGreyArea strip{1, stripHeight, 52};
};

struct SizeClient : DocumentSizeAddonCallback
{
    void documentSizeChosen(DocumentSizeAddon*, const SxStrokePoint&) override {}
    bool shouldShowSizeEditor(DocumentSizeAddon*) override { return true; }
};

int writeDocumentSizeScenes(const juce::File& folder, int seed)
{
    auto component = makePaintedSnapshotComponent(folder, seed);
    if (component == nullptr)
        return 1;
    int failed = 0;
    {
        MainWithStatusStrip whole(*component);
        SizeClient client;
        DocumentSizeAddon addon(&client);
        addon.buildRow(&whole.strip);
        // The sample photo's size.
        addon.setDocumentSize({2400.0f, 1600.0f, 1.0f, 0.0f, 0.0f, 0.0f});
        failed += writeAppSnapshot(whole, folder, "addons-document-size");

        SxLabel& text = *addon.getSizeLabel();
        addon.mouseUp(snapshotViewEvent(text, {30.0f, 10.0f}, {30.0f, 10.0f}));
        pumpUntil([] { return false; }, 300);
        failed += writeAppSnapshot(whole, folder, "addons-document-size-popover");
    }
    pumpUntil([] { return false; }, 100);
    component->shutdownComponent();
    component.reset();
    return failed;
}

// The exerciser's script on the product as the window builds it: save
// dialogs cancelled (nothing is written), the crop question answered yes, the
// web host the loopback one.
int writeExerciserScene(const juce::File& folder, int seed)
{
    auto component = makeSnapshotWindowContent(1024, 601);
    if (!paintSampleSnapshotPhoto(*component, folder, seed))
        return 1;
    component->getDocumentViewComponent()->fitToWindow(false);
    auto* settings = component->getSettings();
    const bool hadHost = settings != nullptr && settings->containsKey(SxOpener::makerWebHostKey);
    const juce::String savedHost = hadHost ? settings->getValue(SxOpener::makerWebHostKey) : juce::String();
    if (settings != nullptr)
        settings->setValue(SxOpener::makerWebHostKey, "127.0.0.1");
    const auto savedConfirm = CropController::confirmCrop();
    CropController::confirmCrop() = [] { return true; };

    int failed = 0;
    {
        MainWithStatusStrip whole(*component);
        juce::Label actionLabel, countLabel;
        for (auto* label : {&actionLabel, &countLabel})
        {
            label->setFont(juce::Font(14.0f));
            label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
            whole.strip.addAndMakeVisible(label);
        }
        actionLabel.setBounds(10, 4, 520, 22);
        countLabel.setBounds(whole.getWidth() - 250, 4, 240, 22);
        countLabel.setJustificationType(juce::Justification::centredRight);

        ExerciserProgram program(*component);
        TestAutomatedAddon exerciser(program);
        exerciser.setLabels(&actionLabel, &countLabel);
        auto answerDialogs = [&] {
            if (component->getShareFeature().getShareBox() != nullptr)
                component->getShareFeature().getSharePanel()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            while (auto* dialog = SxFileDialog::findShownOver(*component))
                dialog->cancel();
        };
        juce::Random seeds(seed);
        std::vector<int> stepSeeds(32);
        for (int& stepSeed : stepSeeds)
            stepSeed = seeds.nextInt();
        const bool ran = pumpUntil([&] {
            if (exerciser.getActionCount() >= 22)
                return true;
            // Renders draw from the same generators, and how many draws
            // they make between two steps depends on timing: each step (and
            // the renders it starts) begins from seeds of its own, drawn
            // from the scene's seed.
            // (A step while a render runs does nothing.)
            if (!component->isRenderInProgress())
            {
                const int stepSeed = stepSeeds[(size_t)exerciser.getActionCount() % stepSeeds.size()];
                SxSystemRandom::setSeed(stepSeed);
                seedSharedRandom(stepSeed);
            }
            exerciser.step();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
            answerDialogs();
            return false;
        }, 600000);
        // The last click (a preset) is delivered later: its load and render
        // finish before the picture.
        for (int settle = 0; settle < 3; ++settle)
        {
            pumpUntil([] { return false; }, 500);
            pumpUntil([&] {
                answerDialogs();
                return !component->isRenderInProgress();
            }, 300000);
        }
        if (ran)
            failed += writeAppSnapshot(whole, folder, "exerciser-after-script");
        else
        {
            std::cerr << "the exerciser's script did not finish\n";
            ++failed;
        }
        pumpUntil([&] {
            answerDialogs();
            return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
        }, 20000);
    }
    CropController::confirmCrop() = savedConfirm;
    if (settings != nullptr)
    {
        if (hadHost)
            settings->setValue(SxOpener::makerWebHostKey, savedHost);
        else
            settings->removeValue(SxOpener::makerWebHostKey);
    }
    component->shutdownComponent();
    component.reset();
    return failed;
}

const AppSnapshotRegistration documentSizeScenes("addons-document-size", writeDocumentSizeScenes);
const AppSnapshotRegistration exerciserScene("exerciser-after-script", writeExerciserScene);
} // namespace
