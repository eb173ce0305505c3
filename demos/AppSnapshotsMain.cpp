// Pictures of the main component as the window shows it, painted without a
// window from the real component, document and effects:
//   velumbra_app_snapshots OUTPUT_FOLDER [--seed N]
// writes start.png (the window at start), painting.png (the sample photo's
// painting fitted into the view), rendering.png (the "Rendering..." overlay of
// a whole-document render) and tooltip-short.png / tooltip-long.png (at 1x and
// 2x).
#include <iostream>

#include "app/AppStartup.h"
#include "app/GenericAppDocument.h"
#include "app/SxMainLookAndFeel.h"
#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraAppComponent.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/LayerManager.h"
#include "widgets/SxSlider.h"

namespace
{
bool writeSnapshot(juce::Component& component, float scale, const juce::File& file)
{
    const auto image = component.createComponentSnapshot(component.getLocalBounds(), true, scale);
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    const bool written = out.openedOk() && png.writeImageToStream(image, out);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
    return written;
}

// A tooltip as the main look draws it, at the size it asks for.
class TooltipPicture : public juce::Component
{
  public:
    explicit TooltipPicture(const juce::String& text) : text(text)
    {
        const juce::Point<int> size = SxMainLookAndFeel::getTooltipSize(text);
        setSize(size.x, size.y);
    }
    void paint(juce::Graphics& g) override { look.drawTooltip(g, text, getWidth(), getHeight()); }

  private:
    juce::String text;
    SxMainLookAndFeel look;
};

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32)timeoutMs)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: velumbra_app_snapshots OUTPUT_FOLDER [--seed N]\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    int seed = 1;
    if (argc > 3 && juce::String(argv[2]) == "--seed")
        seed = juce::String(argv[3]).getIntValue();
    if (!folder.createDirectory())
        return 1;

    juce::ScopedJuceInitialiser_GUI gui;
    int failed = 0;
    {
        const ScopedAppStartup startup;
        SxSystemRandom::setSeed(seed);
        seedSharedRandom(seed);

        auto component = std::make_unique<VelumbraAppComponent>();
        component->setSize(1024, 601);
        component->initialiseComponent();
        for (int scale : {1, 2})
            failed += writeSnapshot(*component, (float)scale, folder.getChildFile("start@" + juce::String(scale) + "x.png")) ? 0 : 1;

        SxImageRgbaBytes* sample = makeSamplePhoto(2400, 1600, 1, juce::SystemStats::getNumCpus());
        const juce::File photo = folder.getChildFile("sample-photo.jpg");
        savePhotoFile(*sample, photo, {});
        sample->release();

        if (!component->openImage(photo, false) || !pumpUntil([&] { return !component->isRenderInProgress(); }, 300000))
        {
            std::cerr << "the sample photo could not be painted\n";
            return 1;
        }
        component->getDocumentViewComponent()->fitToWindow(false);
        for (int scale : {1, 2})
            failed += writeSnapshot(*component, (float)scale, folder.getChildFile("painting@" + juce::String(scale) + "x.png")) ? 0 : 1;

        // A whole-document render: the overlay over the painting.
        component->getDocument()->getLayerManager().markAllDirty();
        component->requestRender();
        for (int scale : {1, 2})
            failed += writeSnapshot(*component, (float)scale, folder.getChildFile("rendering@" + juce::String(scale) + "x.png")) ? 0 : 1;
        pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
        component->shutdownComponent();
        component.reset();
    }
    for (const auto& [name, text] :
         {std::pair<const char*, const char*>{"tooltip-short", "Undo"},
          {"tooltip-long", "Hold down to view the original image for a quick comparison"}})
    {
        TooltipPicture tooltip(text);
        for (int scale : {1, 2})
            failed += writeSnapshot(tooltip, (float)scale, folder.getChildFile(juce::String(name) + "@" + juce::String(scale) + "x.png")) ? 0 : 1;
    }
    SxSliderLookAndFeel::releaseSharedInstance();
    return failed == 0 ? 0 : 1;
}
