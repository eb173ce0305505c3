#pragma once

#include <functional>
#include <map>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

// The named image filters a person can run on a picture (velumbra_filter)
// and that the tests and benchmarks walk: each entry has a lower-case,
// hyphenated name (GPU ones end in "-gpu"), a description, what it takes and
// gives (a colour image or a grey mask), its numeric keys with their default
// and allowed range, and the code that runs it.
//
// Entries are added by the add... functions of the SxFilterEntries*.cpp
// files, one SxFilterList::add line a filter (SxFilterEntries.h).

// What an entry takes and gives.
enum class SxFilterPlanes
{
    colour,
    mask
};

// One setting of a filter: a number (whole keys take integers only) or, for a
// key with a text check, a text such as a colour or a list of points.
struct SxFilterKey
{
    juce::String name;
    double defaultValue = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    bool whole = false;
    // Text keys: the default, what the key takes (said in descriptions and
    // refusals) and the check a text must pass.
    juce::String defaultText;
    juce::String textForm;
    std::function<bool(const juce::String&)> acceptsText;

    bool isText() const { return acceptsText != nullptr; }
    // "name=default (min..max)", "(whole min..max)" for a whole key, or
    // "name=default (form)" for a text key.
    juce::String describe() const;
};

// The seed of a seeded filter: whole, 0..2147483647, default 1.
SxFilterKey seedFilterKey();

// A text key with its default, the form it takes and its check.
SxFilterKey textFilterKey(const juce::String& name, const juce::String& defaultText, const juce::String& form,
                          std::function<bool(const juce::String&)> accepts);

// A picture going into or out of a filter: exactly one of the two is held.
struct SxFilterImage
{
    SxHeld<SxImageRgbaBytes> colour;
    SxHeld<SxImageAlphaByte> mask;

    bool isEmpty() const noexcept { return colour == nullptr && mask == nullptr; }
    int getWidth() const noexcept;
    int getHeight() const noexcept;
    // A copy of the pixels held.
    SxFilterImage copy() const;
};

// The values of one run, every key of the entry present.
class SxFilterValues
{
public:
    void set(const juce::String& key, double value) { values[key] = value; }
    // A key the entry does not have is a programming error (asserted; 0).
    double get(const juce::String& key) const;
    float number(const juce::String& key) const { return static_cast<float>(get(key)); }
    int whole(const juce::String& key) const { return static_cast<int>(get(key)); }
    bool flag(const juce::String& key) const { return get(key) != 0.0; }
    void setText(const juce::String& key, const juce::String& text) { texts[key] = text; }
    // The text of a text key; a key the entry does not have is a programming
    // error (asserted; empty).
    juce::String text(const juce::String& key) const;

private:
    std::map<juce::String, double> values;
    std::map<juce::String, juce::String> texts;
};

// Runs the filter; an empty result means it could not (a GPU without a
// context, say). CImg's exceptions pass through.
using SxFilterRun = std::function<SxFilterImage(const SxFilterImage& input, const SxFilterValues& values)>;

struct SxFilterEntry
{
    juce::String name;
    juce::String description;
    SxFilterPlanes input = SxFilterPlanes::colour;
    SxFilterPlanes output = SxFilterPlanes::colour;
    std::vector<SxFilterKey> keys;
    SxFilterRun run;

    bool isGpu() const { return name.endsWith("-gpu"); }
    bool isSeeded() const;
    const SxFilterKey* findKey(const juce::String& key) const;
    // Every key at its default.
    SxFilterValues defaults() const;
    // The defaults overridden by "key=value" texts. False, with what is
    // allowed in error, for a text without "=", a key the entry lacks, a value
    // that is not a number (or not whole for a whole key), one out of range,
    // or a text its key's check refuses.
    bool parseValues(const juce::StringArray& settings, SxFilterValues& values, juce::String& error) const;
    // The input converted as the entry takes it (a colour picture's grey for a
    // mask filter; a mask as grey colour for a colour filter), then run.
    SxFilterImage runOn(const SxFilterImage& picture, const SxFilterValues& values) const;
};

// Collects entries; names are unique (a second entry of a name is refused).
class SxFilterList
{
public:
    void add(SxFilterEntry entry);
    std::vector<SxFilterEntry>& getEntries() noexcept { return entries; }

private:
    std::vector<SxFilterEntry> entries;
};

// Every registered filter, sorted by name; built on first use.
const std::vector<SxFilterEntry>& sxFilterRegistry();
const SxFilterEntry* findFilter(const juce::String& name);
