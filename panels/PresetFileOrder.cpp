/*
 * Sorts preset files the way a person reads numbered names. sortPresetFiles compares file names
 * through presetNaturalCompare, which walks both lower-cased names in step and hands over to
 * compareDigitRuns whenever both stand at a digit.
 */
#include "panels/PresetFileOrder.h"

#include <algorithm>
#include <vector>

namespace
{
bool isDecimalDigit(juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Compares the digit runs starting at a[i] and b[j] by value and moves both
// indices past them.
int compareDigitRuns(const juce::String& a, int& i, const juce::String& b, int& j)
{
    auto skipZeros = [](const juce::String& s, int& k) {
        while (k < s.length() && s[k] == '0')
            ++k;
    };
    // Without leading zeros the longer run is the larger number, so no run is converted to an
    // integer that could overflow. "007" against "10" leaves one digit against two, giving -1;
    // "000" leaves none and equals "0".
    skipZeros(a, i);
    skipZeros(b, j);
    int endA = i, endB = j;
    while (endA < a.length() && isDecimalDigit(a[endA]))
        ++endA;
    while (endB < b.length() && isDecimalDigit(b[endB]))
        ++endB;
    int result = (endA - i) - (endB - j); // more significant digits: larger
    for (int k = 0; result == 0 && k < endA - i; ++k)
        result = (int)a[i + k] - (int)b[j + k];
    i = endA;
    j = endB;
    return result;
}
} // namespace

int presetNaturalCompare(const juce::String& first, const juce::String& second)
{
    const juce::String a = first.toLowerCase(), b = second.toLowerCase();
    int i = 0, j = 0;
    while (i < a.length() && j < b.length())
    {
        const auto ca = a[i], cb = b[j];
        const bool da = isDecimalDigit(ca), db = isDecimalDigit(cb);
        if (da && db)
        {
            if (const int r = compareDigitRuns(a, i, b, j); r != 0)
                return r;
            // Both indices already stand behind the equal runs, so "a01b" and "a1c" go on with b
            // against c.
            continue;
        }
        if (da != db)
            return da ? -1 : 1;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool aEnded = i >= a.length(), bEnded = j >= b.length();
    if (aEnded && bEnded)
        return 0;
    return aEnded ? -1 : 1;
}

void sortPresetFiles(juce::Array<juce::File>& files)
{
    std::vector<juce::File> sorted(files.begin(), files.end());
    // The strict "< 0" is what the sort needs: equal names must not count as less.
    std::stable_sort(sorted.begin(), sorted.end(), [](const juce::File& x, const juce::File& y) {
        return presetNaturalCompare(x.getFileName(), y.getFileName()) < 0;
    });
    files.clearQuick();
    for (const auto& f : sorted)
        files.add(f);
}

juce::String presetFolderPath(const juce::File& folder)
{
    return folder.getFullPathName() + juce::File::getSeparatorString();
}
