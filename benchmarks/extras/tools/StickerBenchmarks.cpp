// The bubble sticker's text picture: a 600 x 400 bubble with a greeting and
// a three-line text, laid out at font height 225 and fitted to its box.
#include <benchmark/benchmark.h>

#include "extras/tools/SxBubbleItem.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
void renderBubbleText(benchmark::State& state)
{
    SxSystemRandom::setSeed(54);
    SxBubbleItem bubble;
    bubble.image = new SxImageRgbaBytes(600, 400);
    bubble.image->fill(SxRgbaPixel{255, 255, 255, 255});
    bubble.textBox = SxFloatRect(60.0f, 40.0f, 539.0f, 319.0f);
    bubble.text = state.range(0) == 0 ? "Cool Beans" : "Meet me by the old oak at noon, bring the blue kite and two apples";
    for (auto _ : state)
    {
        bubble.renderText();
        benchmark::DoNotOptimize(bubble.renderedImage);
    }
}
BENCHMARK(renderBubbleText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
