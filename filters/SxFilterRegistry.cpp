// The registry of named filters and the checking of their settings.
#include "filters/SxFilterRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "filters/SxFilterEntries.h"

namespace
{
// Writes a number as descriptions and refusals show it: 24 becomes "24", and 0.3625 is first
// "0.362500" and then loses its zeros.
juce::String numberText(double value)
{
    // Below 1e15 a double holds whole numbers exactly and the cast stays well inside 64 bits.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return juce::String(static_cast<juce::int64>(value));
    return juce::String(value, 6).trimCharactersAtEnd("0");
}
} // namespace

// Succeeds only if the entire text is one finite number. The value may be written even when the
// result is false, so callers must check the result first.
bool parseFilterNumber(const juce::String& text, double& value)
{
    const std::string s = text.trim().toStdString();
    // The trimmed length is compared with the untrimmed one, so a space at either end is refused:
    // " 5" has 1 against 2.
    if (s.empty() || s.size() != static_cast<std::size_t>(text.length()))
        return false;
    char* end = nullptr;
    // strtod sets errno only on an error, so an old value has to be cleared to tell the two apart.
    errno = 0;
    value = std::strtod(s.c_str(), &end);
    // "12px" stops before the end, 1e999 sets errno, and "inf" parses well but is not finite; all
    // three are refused.
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(value);
}

namespace
{
juce::String keyList(const SxFilterEntry& entry)
{
    if (entry.keys.empty())
        return "it takes no keys";
    juce::StringArray described;
    for (const SxFilterKey& key : entry.keys)
        described.add(key.describe());
    return "its keys: " + described.joinIntoString(", ");
}

// Gives each pixel the mask's value in red, green and blue at full alpha, so 128 becomes an opaque
// mid grey.
SxHeld<SxImageRgbaBytes> greyAsColour(const SxImageAlphaByte& mask)
{
    SxHeld<SxImageRgbaBytes> colour(new SxImageRgbaBytes(mask.getWidth(), mask.getHeight()));
    for (int y = 0; y < mask.getHeight(); ++y)
    {
        const std::uint8_t* in = mask.getRowPointer(y);
        // The colour rows lie packed, width pixels each; the offset is widened before the product
        // so that it cannot overflow an int.
        SxRgbaPixel* out = colour->getData() + static_cast<std::ptrdiff_t>(y) * mask.getWidth();
        for (int x = 0; x < mask.getWidth(); ++x)
            out[x] = SxRgbaPixel::fromArgb(255, in[x], in[x], in[x]);
    }
    return colour;
}
} // namespace

juce::String SxFilterKey::describe() const
{
    // Typical results are "radius=24 (0..2000)" and "turd-size=5 (whole 0..100000)".
    if (isText())
        return name + "=" + defaultText + " (" + textForm + ")";
    return name + "=" + numberText(defaultValue) + " (" + (whole ? "whole " : "") + numberText(minimum) + ".." +
           numberText(maximum) + ")";
}

SxFilterKey seedFilterKey()
{
    // The maximum is the largest 32-bit int, so whole() can cast any allowed seed.
    return {"seed", 1.0, 0.0, 2147483647.0, true};
}

SxFilterKey textFilterKey(const juce::String& name, const juce::String& defaultText, const juce::String& form,
                          std::function<bool(const juce::String&)> accepts)
{
    SxFilterKey key;
    key.name = name;
    key.defaultText = defaultText;
    key.textForm = form;
    // This check is what makes the key a text key: with an empty function isText() is false and
    // the key would be parsed as a number.
    key.acceptsText = std::move(accepts);
    return key;
}

int SxFilterImage::getWidth() const noexcept
{
    return colour != nullptr ? colour->getWidth() : (mask != nullptr ? mask->getWidth() : 0);
}

int SxFilterImage::getHeight() const noexcept
{
    return colour != nullptr ? colour->getHeight() : (mask != nullptr ? mask->getHeight() : 0);
}

SxFilterImage SxFilterImage::copy() const
{
    // A plane that is not held stays null, so the copy of an empty picture is empty too.
    SxFilterImage result;
    if (colour != nullptr)
        result.colour.reset(new SxImageRgbaBytes(*colour));
    if (mask != nullptr)
        result.mask.reset(new SxImageAlphaByte(mask.get()));
    return result;
}

double SxFilterValues::get(const juce::String& key) const
{
    const auto found = values.find(key);
    jassert(found != values.end());
    return found != values.end() ? found->second : 0.0;
}

juce::String SxFilterValues::text(const juce::String& key) const
{
    const auto found = texts.find(key);
    jassert(found != texts.end());
    return found != texts.end() ? found->second : juce::String();
}

bool SxFilterEntry::isSeeded() const
{
    return findKey("seed") != nullptr;
}

// The pointer leads into this entry's own keys and lasts only as long as they are left unchanged.
const SxFilterKey* SxFilterEntry::findKey(const juce::String& key) const
{
    for (const SxFilterKey& k : keys)
        if (k.name == key)
            return &k;
    return nullptr;
}

SxFilterValues SxFilterEntry::defaults() const
{
    SxFilterValues values;
    for (const SxFilterKey& key : keys)
    {
        if (key.isText())
            values.setText(key.name, key.defaultText);
        else
            values.set(key.name, key.defaultValue);
    }
    return values;
}

bool SxFilterEntry::parseValues(const juce::StringArray& settings, SxFilterValues& values, juce::String& error) const
{
    // Starting from the defaults keeps every key present. Settings are applied in order, so a
    // repeated key takes its last value. After a refusal the values already hold the settings
    // before the bad one.
    values = defaults();
    for (const juce::String& setting : settings)
    {
        // Split at the first "=", so a text value may contain further ones.
        const juce::String name = setting.upToFirstOccurrenceOf("=", false, false);
        const juce::String text = setting.fromFirstOccurrenceOf("=", false, false);
        // Without a "=" the name would be the whole text, and a bare "seed" would pass as a key;
        // hence the check before the lookup.
        const SxFilterKey* key = setting.containsChar('=') ? findKey(name) : nullptr;
        if (key == nullptr)
        {
            error = "\"" + setting + "\" is not a key=value setting of " + this->name + "; " + keyList(*this);
            return false;
        }
        if (key->isText())
        {
            if (!key->acceptsText(text))
            {
                error = name + " of " + this->name + " takes " + key->textForm + ", not \"" + text + "\"";
                return false;
            }
            values.setText(name, text);
            continue;
        }
        double value = 0.0;
        const bool number = parseFilterNumber(text, value);
        // Both limits are allowed values. For turd-size 2.5 fails the whole test and 100001 fails
        // the range.
        if (!number || (key->whole && value != std::floor(value)) || value < key->minimum || value > key->maximum)
        {
            error = name + " of " + this->name + " takes " + (key->whole ? "a whole number" : "a number") +
                    " from " + numberText(key->minimum) + " to " + numberText(key->maximum) + ", not \"" + text +
                    "\"";
            return false;
        }
        values.set(name, value);
    }
    return true;
}

// The filter gets a fresh input in the planes it takes, made from the matching plane if there is
// one and converted from the other if not.
SxFilterImage SxFilterEntry::runOn(const SxFilterImage& picture, const SxFilterValues& values) const
{
    SxFilterImage input;
    if (this->input == SxFilterPlanes::mask)
    {
        if (picture.mask != nullptr)
            input.mask.reset(new SxImageAlphaByte(picture.mask.get()));
        else if (picture.colour != nullptr)
            input.mask.reset(new SxImageAlphaByte(*picture.colour));
    }
    else
    {
        if (picture.colour != nullptr)
            input.colour.reset(new SxImageRgbaBytes(*picture.colour));
        else if (picture.mask != nullptr)
            input.colour = greyAsColour(*picture.mask);
    }
    // With neither plane held the filter is not called at all.
    if (input.isEmpty())
        return {};
    return run(input, values);
}

void SxFilterList::add(SxFilterEntry entry)
{
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const SxFilterEntry& e) { return e.name == entry.name; });
    jassert(!known); // two filters of one name
    // The first entry of a name stays, so the order of the add calls decides between two of them.
    if (!known)
        entries.push_back(std::move(entry));
}

const std::vector<SxFilterEntry>& sxFilterRegistry()
{
    // Built once, even if several threads ask first together, and constant afterwards, so the
    // entry pointers findFilter hands out stay valid until the program's static data is destroyed.
    static const std::vector<SxFilterEntry> registry = [] {
        SxFilterList list;
        addImageLibraryFilters(list);
        addExtraFilters(list);
        addGpuFilters(list);
        addToneFilters(list);
        addBlurAndSelectionFilters(list);
        addEdgeFilters(list);
        addRegionFilters(list);
        addSusanAndWarpFilters(list);
        addGpuBlurFilters(list);
        addGrainFilters(list);
        addStrokeAndMedianFilters(list);
        addGradientAndToneFilters(list);
        addGpuColourFilters(list);
        addGpuSpriteFilters(list);
        addGpuTensorFilters(list);
        addGpuBrushFilters(list);
        addGpuBilateralFilters(list);
        addGpuChainFilters(list);
        addEqualiserFilters(list);
        addTracingFilters(list);
        addGpuShadowFilters(list);
        addGpuNoiseFilters(list);
        addGpuWatercolourFilters(list);
        addPencilFilters(list);
        addSegmentationFilters(list);
        addReliefFilters(list);
        addPaperFilters(list);
        std::vector<SxFilterEntry> entries = std::move(list.getEntries());
        // Sorting makes the order independent of the add calls above.
        std::sort(entries.begin(), entries.end(),
                  [](const SxFilterEntry& a, const SxFilterEntry& b) { return a.name < b.name; });
        return entries;
    }();
    return registry;
}

const SxFilterEntry* findFilter(const juce::String& name)
{
    // The name must match exactly, case included; an unknown one gives null.
    for (const SxFilterEntry& entry : sxFilterRegistry())
        if (entry.name == name)
            return &entry;
    return nullptr;
}
