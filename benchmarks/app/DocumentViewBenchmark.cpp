// The document view painting a 1920 x 1080 frame into an image, as the window
// repaints it all (a resize, a zoom step, the end of a render):
// - viewRepaint/0: a 1751 x 1167 painting fitted into the view (frame shadow,
//   background with its checkerboard, the painting scaled into place);
// - viewRepaint/1: the same with the over-image and the mask tint on it.
// The view stands alone (default background colour); its time is the paint.
#include "PaintingBenchmarkSupport.h"
#include "benchmarks/support/BenchmarkGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/GenericAppDocument.h"
#include "image/SxImageAlphaByte.h"
#include "tools/SxTool.h"

using namespace paintingBenchmarks;

namespace
{
void viewRepaint(benchmark::State& state)
{
    ensureBenchmarkGui();
    startUp();
    // The painting's content does not change what the view does with it.
    const ImagePtr painting(new SxImageRgbaBytes(1751, 1167));
    for (int y = 0; y < painting->getHeight(); ++y)
        for (int x = 0; x < painting->getWidth(); ++x)
            painting->setPixel(SxRgbaPixel::fromArgb(255, (std::uint8_t)x, (std::uint8_t)y, (std::uint8_t)(x + y)), x, y);
    GenericAppDocument view;
    view.setSize(1920, 1080);
    view.setImage(painting.get());
    view.fitToWindow(false);

    const bool overlays = state.range(0) != 0;
    const ImagePtr over(new SxImageRgbaBytes(875, 583));
    SxHeld<SxImageAlphaByte> mask(new SxImageAlphaByte(1751, 1167));
    if (overlays)
    {
        over->fill(SxRgbaPixel::fromArgb(60, 0, 0, 0));
        mask->fill(0);
        mask->fillRect({300.0f, 200.0f, 1200.0f, 900.0f}, 255);
        view.setOverlayAlpha(over.get(), nullptr);
        view.setMaskImage(mask.get());
    }

    juce::Image frame(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(frame);
        view.paint(g);
    }
    benchmark::DoNotOptimize(frame.getPixelAt(960, 540));
    view.setOverlayAlpha(nullptr, nullptr);
    view.setMaskImage(nullptr);
    view.setImage(nullptr);
}
} // namespace

BENCHMARK(viewRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
