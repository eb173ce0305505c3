#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SxImageRgbaBytes;

// The settings of the series equaliser. applyLocalHistogramEqualization
// (SxSeriesEqualizer.h) fills them with makeSeriesEqualizerSettings; the
// engine below runs any of them.
struct SxSeriesEqualizerSettings
{
    // 0 the image; 1 the raw cosine field, 2 the filtered cosine field, 3 the
    // raw sine field, 4 the filtered sine field of the last term, as grey.
    int diagnostic = 0;
    int termCount = 0;   // N
    int firstTerm = 1;   // N with a diagnostic
    int activeTerms = 0; // K: the terms above it add up to less than the tolerance
    bool verbose = false;
    bool hamming = false;
    bool gaussian = false;
    bool windowAddBack = false;
    bool clippingDiagnostic = false;
    bool twoBytePrecision = false; // 16-bit grey input, double-precision tables
    bool twoByteGreyOutput = false;
    int inputKind = 0;         // 0 colour, anything else grey
    int coefficientSource = 0; // 0 the plain series, 1 the caller's list, 2 the power law
    int filter = 0;            // 0 box windows, 1 biased diffusion
    // Box windows use half of these; diffusion sweeps that many times.
    int windowWidth = 0;
    int windowHeight = 0;
    double addBackFactor = 0.0;
    int dimensionSource = 0;   // 1 the caller's list, 2 from the window size
    int prescaleSource = 0;    // 0 chooses the prescale from the coefficient source
    int passThroughSource = 0; // 0 takes the pass-through from the exponent, add-back off
    int addBackMode = 0;       // 0 none, 1 zero-input, 2 local-mean
    float passThrough = 0.0f;  // t: the share of the grey image kept
    double prescale = 0.0;
    double power = 0.0; // p: 0 is full equalisation
    double inputOffset = 0.0;
    float smootherWidth = 0.0f; // grey levels
    double tolerance = 0.0;     // 0 is 0.0025, or 0.00001 with two-byte precision
    int colourMethod = 0;       // 0 .. 8
    bool referenceImage = false;
    bool accumulatorOwned = false;

    // The half-window sizes of the box windows, shrunk so that a whole window
    // fits inside the picture.
    int halfWidth = 0;
    int halfHeight = 0;
    // Indexed 1 .. termCount (entry 0 unused): the series and add-back
    // coefficients (windowed and quantised), the term weights, and each
    // term's window (half sizes, or sweep counts for diffusion).
    std::vector<double> coefficients;
    std::vector<double> addBack;
    std::vector<double> weights;
    std::vector<int> cosW, cosH, sinW, sinH;
};

// 2^(p+1) times the integral of x^p sin((k - 1/2) pi x) over 0..1: the k-th
// coefficient of the sine series of sign(x) (2|x|)^p on -1..1 (p > -1).
double seriesEqualizerTermIntegral(int k, double power);

// The settings for a picture of this size as applyLocalHistogramEqualization
// uses them: window, term count, power, pass-through, and the windowed,
// quantised coefficients.
SxSeriesEqualizerSettings makeSeriesEqualizerSettings(int width, int height, float strength, float heAmount,
                                                      float termScale, float smoothing, float mix);

// The highest term worth running: the terms above it add up (in magnitude)
// to less than the tolerance; every term when the tolerance is not positive.
int countSeriesEqualizerActiveTerms(const SxSeriesEqualizerSettings& settings);

// Keeps buffer when its capacity c holds n and c x shrinkFactor does not
// exceed n; otherwise releases it and allocates exactly n (0 only releases).
// The contents are not kept.
template <typename T>
void reserveSeriesEqualizerBuffer(std::vector<T>& buffer, size_t n, double shrinkFactor)
{
    const size_t capacity = buffer.capacity();
    if (capacity >= n && !(static_cast<double>(capacity) * shrinkFactor > static_cast<double>(n)))
    {
        buffer.resize(n);
        return;
    }
    std::vector<T>().swap(buffer);
    if (n > 0)
    {
        buffer.reserve(n);
        buffer.resize(n);
    }
}

// Sweeps of the biased diffusion over a plane of 16-bit values: every inner
// pixel becomes, from the values before the sweep, (below x a + left x
// (511 - 2h) + right x (2h + 1) + itself x 1024 + above x (512 - a)) >> 11,
// h the horizontal bias and a = 2 x the vertical bias + 1 (one byte a
// pixel each); the border keeps its values. spare is working room.
void diffuseSeriesEqualizerPlane(std::vector<std::int32_t>& plane, std::vector<std::int32_t>& spare, int width,
                                 int height, const std::uint8_t* horizontalBias, const std::uint8_t* verticalBias,
                                 int sweeps);

// What the engine reads and writes.
struct SxSeriesEqualizerIo
{
    // Colour input, or the destination of every output (grey outputs write
    // red, green and blue; alpha is never written).
    const SxImageRgbaBytes* source = nullptr;
    SxImageRgbaBytes* destination = nullptr;
    // Grey input (inputKind not 0): one byte a pixel, or with two-byte
    // precision the high and the low byte planes; the destination's size.
    const std::uint8_t* greyHigh = nullptr;
    const std::uint8_t* greyLow = nullptr;
    // The biased diffusion's horizontal and vertical bias planes, one byte a pixel.
    const std::uint8_t* horizontalBias = nullptr;
    const std::uint8_t* verticalBias = nullptr;
    // List sources: coefficients c[1..N] (coefficientSource 1) and windows
    // (cosW, cosH, sinW, sinH) of terms 1..N (dimensionSource 1).
    std::vector<double> listCoefficients;
    std::vector<std::array<int, 4>> listWindows;
    int nextTerm = 0;
};

// The engine behind applyLocalHistogramEqualization: one context per run.
class SxSeriesEqualizer
{
public:
    // A context with every setting zeroed.
    static std::unique_ptr<SxSeriesEqualizer> create();
    ~SxSeriesEqualizer();

    // Every setting zeroed, then verbose, windowAddBack and accumulatorOwned
    // on, 240 terms and the input offset 127.5.
    void resetSettings();
    // Chooses the accumulation width and makes the grey plane of a colour
    // input. False when the input is missing or of the wrong size.
    bool prepare();
    // Releases the planes, tables and term arrays.
    void destroy();

    // The whole run: coefficients, active terms, window checks, each term,
    // then the output. 0 when done; 99 for a bad list argument; 1 when the
    // input is missing or the diffusion has no bias planes. A failed run
    // leaves the destination as it was.
    int run();

    // sign(x) (2 |x| prescale)^p, 0 at 0: the curve the power-law series approximates.
    double powerLawReference(double x) const;
    // 2 t x + the sum over the terms of c[k] sin((k - 1/2) pi x prescale):
    // the transfer curve the weighted series gives (x in grey differences / 255).
    double seriesTransferCurve(double x) const;

    // The report verbose writes to the standard error stream.
    std::string describeSettings() const;

    // The coefficients, weights, windows, tolerance and active terms from the
    // sources the settings name; false (99 from run) for a bad list.
    bool computeCoefficients();

    SxSeriesEqualizerSettings settings;
    SxSeriesEqualizerIo io;

    // True while the fields run 32 bits wide (box windows without a raw
    // diagnostic); 16 bits otherwise.
    bool wideFields() const noexcept { return wide; }
    size_t planeCapacity() const noexcept;

private:
    SxSeriesEqualizer() = default;
    struct Planes;
    std::unique_ptr<Planes> planes;
    bool wide = true;
    std::string listError;

    bool checkWindows();
    void runTerm(int k);
    void writeOutput();
};
