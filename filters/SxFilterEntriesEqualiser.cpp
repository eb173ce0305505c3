// Registry entry of the series equaliser's engine: its colour methods and its
// grey outputs.
#include "filters/SxFilterEntries.h"

#include <vector>

#include "filters/SxSeriesEqualizerEngine.h"
#include "image/SxImageRgbaBytes.h"

// Runs the series equaliser engine on a colour picture, giving either a colour result or a grey
// one. Each run creates its own engine, fills its settings, points its io at the pictures and, for
// grey16, at two byte planes worked out here. The call to run comes last because it works from
// those fields.
void addEqualiserFilters(SxFilterList& list)
{
    list.add({"series-equaliser",
              "Local histogram equalisation by the series engine: a colour method (0..8), or grey output of the "
              "photo's luma (grey16: its two-byte form, high byte twice then low)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"strength", 0.5, 0, 2}, {"amount", 1, 0, 1.95}, {"terms", 3, 0, 10}, {"smoothing", 0.3, 0, 1},
               {"mix", 0.45, 0, 1}, {"method", 1, 0, 8, true},
               textFilterKey("output", "colour", "colour, grey or grey16",
                             [](const juce::String& text) {
                                 // The comparison is exact, capitals included, so the lambda below
                                 // can rely on meeting one of these three words.
                                 return text == "colour" || text == "grey" || text == "grey16";
                             })},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  const int width = s.getWidth(), height = s.getHeight();
                  const auto engine = SxSeriesEqualizer::create();
                  // This assigns the whole settings object, so the single fields set further down
                  // must stay after it or they would be overwritten.
                  engine->settings =
                      makeSeriesEqualizerSettings(width, height, v.number("strength"), v.number("amount"),
                                                  v.number("terms"), v.number("smoothing"), v.number("mix"));
                  engine->settings.colourMethod = v.whole("method");
                  // The engine is given plain pointers; the pictures stay owned by the caller and
                  // must outlast run.
                  engine->io.source = &s;
                  engine->io.destination = &d;
                  const juce::String output = v.text("output");
                  // Declared outside the grey16 branch because the engine holds pointers into them
                  // until run has finished.
                  std::vector<std::uint8_t> high, low;
                  if (output != "colour")
                      engine->settings.inputKind = 1; // the engine's grey of a colour picture is its luma
                  if (output == "grey16")
                  {
                      // The luma to a 256th of a level.
                      const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
                      high.resize(count);
                      low.resize(count);
                      for (size_t i = 0; i < count; ++i)
                      {
                          const SxRgbaPixel p = s.getData()[i];
                          // The weights add up to 1, so the result stays within 16 bits. Pure red
                          // of 255 gives 13883, stored as high 54 and low 59, since 54 x 256 + 59
                          // = 13883.
                          const auto luma = static_cast<int>(256.0 * (0.212671 * p.red + 0.71516 * p.green
                                                                      + 0.072169 * p.blue));
                          high[i] = static_cast<std::uint8_t>(luma >> 8);
                          low[i] = static_cast<std::uint8_t>(luma & 255);
                      }
                      engine->settings.twoBytePrecision = true;
                      engine->settings.twoByteGreyOutput = true;
                      // Taken after the resize: resizing a vector later could move its bytes and
                      // leave the engine with stale pointers.
                      engine->io.greyHigh = high.data();
                      engine->io.greyLow = low.data();
                  }
                  engine->run();
              })});
}
