// Pictures of the main component as the window shows it, painted without a
// window from the real component, document and effects:
//   velumbra_app_snapshots OUTPUT_FOLDER [--seed N]
// writes start.png (the window at start), painting.png (the sample photo's
// painting fitted into the view), rendering.png (the "Rendering..." overlay of
// a whole-document render), tooltip-short.png / tooltip-long.png,
// app-strokes-zoom1.png / app-strokes-zoom0.5.png (brush-off and brush-on
// strokes along an S-curve driven through the view) and
// tools-view-brush-cursor-zoom1.png / -zoom4.png (the brush cursor over the
// painting), each at 1x and 2x.
#include <cmath>
#include <functional>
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
#include "layers/VelumbraEffect.h"
#include "tools/SxBrushLineTool.h"
#include "widgets/SxSlider.h"

namespace
{
// Paints the component's whole local area at the given scale, so the 1024 by 601 window becomes
// 2048 by 1202 pixels at 2x. The component needs a size beforehand. A false return means the file
// could not be opened or written; main adds these up for its exit code.
bool writeSnapshot(juce::Component& component, float scale, const juce::File& file)
{
    const auto image = component.createComponentSnapshot(component.getLocalBounds(), true, scale);
    // A juce::FileOutputStream starts at the end of an existing file, so an old picture left in
    // place would have the new one appended to it.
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
    // Sets the size here because writeSnapshot takes the picture's area from the component's
    // bounds, which would otherwise be empty.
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

// A mouse event of the main mouse source on the view.
juce::MouseEvent viewEvent(juce::Component& view, juce::Point<float> position, juce::Point<float> downAt)
{
    // The last argument marks the event as a drag whenever the pointer has left the place where it
    // went down, so a press or a plain move must pass the same point twice.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, downAt, now, 1,
                            position != downAt);
}

// One stroke through the view along an S: across width view pixels from
// start, swinging amplitude pixels up and down, in 60 drag events.
void strokeAlongS(GenericAppDocument& view, juce::Point<float> start, float width, float amplitude)
{
    // With start (60, 170), width 600 and amplitude 90, event 15 has t = 0.25 and lands on (210,
    // 80), the top of the first swing; event 60 ends at (660, 170). A negative amplitude swings
    // down first. Points are rounded to whole pixels, like those of a real mouse.
    auto at = [&](int i) {
        const float t = (float)i / 60.0f;
        return juce::Point<float>(start.x + t * width,
                                  start.y - amplitude * std::sin(t * 2.0f * juce::MathConstants<float>::pi))
            .roundToInt()
            .toFloat();
    };
    // Each event carries at(0) as its press position, so the view sees one continuous gesture from
    // press to release.
    view.mouseDown(viewEvent(view, at(0), at(0)));
    for (int i = 1; i <= 60; ++i)
        view.mouseDrag(viewEvent(view, at(i), at(0)));
    view.mouseUp(viewEvent(view, at(60), at(0)));
}

// Searches from the highest layer index down to 1 and returns the first match; layer 0 is not
// looked at. The result is null if there is none, and the layer still belongs to the manager.
VelumbraEffect* allaPrimaOf(GenericAppComponent& component)
{
    LayerManager& manager = component.getDocument()->getLayerManager();
    for (int i = manager.getNumLayers() - 1; i > 0; --i)
        if (auto* effect = dynamic_cast<VelumbraEffect*>(manager.getLayer(i)))
            return effect;
    return nullptr;
}

// Runs the message loop in slices of 10 ms until done() holds. The condition is tested before the
// clock, so work that is already finished returns true without dispatching anything; false means
// the time ran out.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    // The counter is an unsigned 32-bit number, so the difference from start stays right even if
    // the counter wraps round to zero during the wait.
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

// Returns 2 for a missing folder argument, 1 if a step or any picture failed, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: velumbra_app_snapshots OUTPUT_FOLDER [--seed N]\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    // The option is recognised only directly after the folder; a value that is not a number reads
    // as 0.
    int seed = 1;
    if (argc > 3 && juce::String(argv[2]) == "--seed")
        seed = juce::String(argv[3]).getIntValue();
    if (!folder.createDirectory())
        return 1;

    // Lives in the outer scope because the tooltips are still painted after the application block
    // below has closed.
    juce::ScopedJuceInitialiser_GUI gui;
    int failed = 0;
    {
        const ScopedAppStartup startup;
        // Both random sources are seeded before the component exists, so whatever it draws from
        // them during set-up already follows the chosen seed.
        SxSystemRandom::setSeed(seed);
        seedSharedRandom(seed);

        auto component = std::make_unique<VelumbraAppComponent>();
        component->setSize(1024, 601);
        component->initialiseComponent();
        for (int scale : {1, 2})
            failed += writeSnapshot(*component, (float)scale, folder.getChildFile("start@" + juce::String(scale) + "x.png")) ? 0 : 1;

        // The photo goes through a JPEG file because openImage takes a file; the image in memory
        // is released once saved, and the file stays in the output folder.
        SxImageRgbaBytes* sample = makeSamplePhoto(2400, 1600, 1, juce::SystemStats::getNumCpus());
        const juce::File photo = folder.getChildFile("sample-photo.jpg");
        savePhotoFile(*sample, photo, {});
        sample->release();

        // A refused file skips the wait; otherwise the painting gets up to 300000 ms, five
        // minutes.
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
        // The pictures are taken before the message loop is run again, as pumpUntil comes only
        // after them.
        component->requestRender();
        for (int scale : {1, 2})
            failed += writeSnapshot(*component, (float)scale, folder.getChildFile("rendering@" + juce::String(scale) + "x.png")) ? 0 : 1;
        pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);

        // Strokes through the view: brush-off bands, then brush-on bands that
        // cross them and bring the paint back, at zoom 1 and 0.5.
        GenericAppDocument& view = *component->getDocumentViewComponent();
        VelumbraEffect* allaPrima = allaPrimaOf(*component);
        if (allaPrima == nullptr)
        {
            std::cerr << "the painting has no Alla Prima layer\n";
            return 1;
        }
        // The tools differ only in name and in the last argument, true for the one that removes
        // paint. Both live on the stack, while the effect and the component get plain pointers to
        // them, which are cleared further down before the tools go.
        SxBrushLineTool brushOn("brushOnTool", {}, {}, {}, false), brushOff("brushOffTool", {}, {}, {}, true);
        for (SxBrushLineTool* tool : {&brushOn, &brushOff})
            tool->client = allaPrima;
        allaPrima->brushOnTool = &brushOn;
        allaPrima->brushOffTool = &brushOff;
        // The brush size is shared by all effects, so the value found here is put back at the end.
        const float savedSize = VelumbraEffect::sharedBrushSize;
        for (const auto& [zoom, name] : {std::pair{1.0f, "app-strokes-zoom1"}, {0.5f, "app-strokes-zoom0.5"}})
        {
            // The offset shrinks with the zoom: (-400, -300) at zoom 1 and (-200, -150) at 0.5.
            // The strokes keep the same view coordinates at both zooms.
            view.setZoomAndOffset(zoom, {-400.0f * zoom, -300.0f * zoom});
            VelumbraEffect::sharedBrushSize = 70.0f;
            component->setActiveTool(&brushOff);
            strokeAlongS(view, {60.0f, 170.0f}, 600.0f, 90.0f);
            strokeAlongS(view, {60.0f, 300.0f}, 600.0f, 70.0f);
            VelumbraEffect::sharedBrushSize = 40.0f;
            component->setActiveTool(&brushOn);
            // The negative amplitude makes this stroke swing against the two before it, so it
            // crosses both bands: at x = 230 it is at y = 350, below the second band, and at x =
            // 490 it is at y = 130, above the first.
            strokeAlongS(view, {100.0f, 240.0f}, 520.0f, -110.0f);
            // The strokes may have started a render, which has to finish before the picture shows
            // their result.
            pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);
            for (int scale : {1, 2})
                failed += writeSnapshot(*component, (float)scale,
                                        folder.getChildFile(juce::String(name) + "@" + juce::String(scale) + "x.png"))
                              ? 0
                              : 1;
        }

        // The brush cursor over the painting.
        brushOn.setBrushSize(120.0f);
        component->setActiveTool(&brushOn);
        for (const auto& [zoom, name] : {std::pair{1.0f, "tools-view-brush-cursor-zoom1"}, {4.0f, "tools-view-brush-cursor-zoom4"}})
        {
            // The point (900, 600) times the zoom plus this offset gives (360, 220) at either
            // zoom, which is where the mouse event below places the cursor.
            view.setZoomAndOffset(zoom, {-900.0f * zoom + 360.0f, -600.0f * zoom + 220.0f});
            brushOn.updateCursorImage();
            view.mouseMove(viewEvent(view, {360.0f, 220.0f}, {360.0f, 220.0f}));
            for (int scale : {1, 2})
                failed += writeSnapshot(*component, (float)scale,
                                        folder.getChildFile(juce::String(name) + "@" + juce::String(scale) + "x.png"))
                              ? 0
                              : 1;
        }
        // The component and the effect must let go of the tools first, since both tools are locals
        // of this block.
        component->setActiveTool(nullptr);
        allaPrima->brushOnTool = nullptr;
        allaPrima->brushOffTool = nullptr;
        VelumbraEffect::sharedBrushSize = savedSize;
        // Shutdown comes before destruction, and both happen while the startup scope is still
        // open.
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
    // Released by hand before main returns, while gui still keeps JUCE running.
    SxSliderLookAndFeel::releaseSharedInstance();
    return failed == 0 ? 0 : 1;
}
