// A host's 24-megapixel 16-bit RGBA picture through the exchange: the file
// read and checked and its pixels converted to the image, the colour profile
// applied each way, and the result converted back to the host's layout.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/HostBridge.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/HostExchangeFiles.h"

namespace
{
// At four 16-bit channels this is 6000 x 4000 x 8 = 192,000,000 bytes of samples.
constexpr int exchangeWidth = 6000, exchangeHeight = 4000;

// Builds the request in memory from a fixed random seed, so repeated runs convert the same bytes.
HostExchangeRequest makeLargeExchange()
{
    HostExchangeRequest request;
    request.record = makeHostRecord(exchangeWidth, exchangeHeight, 11, 4);
    request.iccProfile = makeWideGamutProfile();
    request.pixels.resize((std::size_t)request.record.rowBytes * exchangeHeight);
    juce::Random random(5);
    for (std::size_t i = 0; i < request.pixels.size(); i += 2)
    {
        // A ramp of 0 to 32767 with its low 12 bits scrambled, so a value never leaves that range.
        // Sample 5000 with a random 3 gives 5003, stored low byte first as 139, 19.
        const int value = (int)(i / 2 % 32768) ^ random.nextInt(4096);
        request.pixels[i] = std::uint8_t(value);
        request.pixels[i + 1] = std::uint8_t(value >> 8);
    }
    return request;
}

// Owns a temporary folder holding the request file; the destructor deletes it, also when a
// benchmark stops early. The folder's name is a new one, so the deletion can't take an existing
// folder with it.
struct ExchangeOnDisk
{
    ExchangeOnDisk()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("exchange", {}))
    {
        folder.createDirectory();
        request = makeLargeExchange();
        writeHostExchangeRequest(folder.getChildFile(".DovoImg.dat"), request);
    }
    ~ExchangeOnDisk() { folder.deleteRecursively(); }

    juce::File folder;
    HostExchangeRequest request;
};

// Writing the file happens before the loop and isn't timed. The read buffer, mask and image are
// made afresh in each pass, so their allocation and release count.
void hostExchangeReadAndConvert(benchmark::State& state)
{
    ExchangeOnDisk exchange;
    for (auto _ : state)
    {
        HostExchangeImage read;
        juce::String problem;
        if (!readHostExchangeFile(exchange.folder.getChildFile(".DovoImg.dat"), read, problem))
        {
            // SkipWithError only marks the run as failed, so the loop has to be left explicitly.
            state.SkipWithError(problem.toRawUTF8());
            break;
        }
        SxImageAlphaByte mask(exchangeWidth, exchangeHeight);
        std::unique_ptr<SxImageRgbaBytes> image(hostPixelsToImage(read.record, read.pixels.data(), &mask));
        benchmark::DoNotOptimize(image->getData());
    }
}
// UseRealTime reports wall time, which also covers work done on other threads; Iterations(3) fixes
// the number of passes.
BENCHMARK(hostExchangeReadAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void hostProfileConversion(benchmark::State& state)
{
    const HostExchangeRequest request = makeLargeExchange();
    std::unique_ptr<SxImageRgbaBytes> image(hostPixelsToImage(request.record, request.pixels.data(), nullptr));
    // Argument 1 converts from the host's profile to sRGB, 0 the other way; the label names the
    // direction in the results.
    const bool toSrgb = state.range(0) == 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(convertImageProfile(*image, request.iccProfile, toSrgb));
    state.SetLabel(toSrgb ? "host to sRGB" : "sRGB to host");
}
BENCHMARK(hostProfileConversion)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void hostWriteBackLayout(benchmark::State& state)
{
    // The image comes from the same record that describes the output layout, so their sizes agree.
    const HostExchangeRequest request = makeLargeExchange();
    std::unique_ptr<SxImageRgbaBytes> image(hostPixelsToImage(request.record, request.pixels.data(), nullptr));
    for (auto _ : state)
    {
        std::vector<std::uint8_t> bytes = imageToHostPixels(request.record, *image, nullptr);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(hostWriteBackLayout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
