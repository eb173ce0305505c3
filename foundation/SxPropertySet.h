#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/SxReadStatus.h"
#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The keyed state container of the application: effect settings, layer stacks,
// documents, presets and tool state. The framework's string pairs (values are
// always text, written by the typed setters below) plus three in-memory lists:
// colour images and alpha images, each under a path text, and named nested sets.
//
// The set holds one reference to every image it lists. Copies share images,
// never pixels. Keys compare case-sensitively. The pairs keep the order they
// were first set in; keyed reads and writes find a key through a hash of the
// keys, so a set of a hundred thousand keys loads and reads in linear time.
class SxPropertySet : public juce::PropertySet
{
public:
    SxPropertySet();
    SxPropertySet(const SxPropertySet& other);
    SxPropertySet& operator=(const SxPropertySet& other);
    ~SxPropertySet() override;

    //==========================================================================
    // The framework's keyed reads and writes, hashed: they hide its versions
    // (which walk every key) and behave the same, fallback set included.
    juce::String getValue(juce::StringRef key, const juce::String& defaultValue = {}) const noexcept;
    int getIntValue(juce::StringRef key, int defaultValue = 0) const noexcept;
    double getDoubleValue(juce::StringRef key, double defaultValue = 0.0) const noexcept;
    bool getBoolValue(juce::StringRef key, bool defaultValue = false) const noexcept;
    bool containsKey(juce::StringRef key) const noexcept;
    void setValue(juce::StringRef key, const juce::var& value);
    void setValue(juce::StringRef key, const juce::XmlElement* xml);
    void removeValue(juce::StringRef key);
    // The value parsed as XML by the reader for outside text; null when the key
    // is missing or its text is not well-formed XML.
    std::unique_ptr<juce::XmlElement> getXmlValue(juce::StringRef key) const;
    // The pairs, writable: the hash is rebuilt on the next keyed call.
    juce::StringPairArray& getAllProperties() noexcept;

    //==========================================================================
    // Typed setters. Every value is stored as text; reading goes through the
    // framework getters (getValue, getIntValue, getDoubleValue, getBoolValue).
    void setStringValue(const juce::String& key, const juce::String& value);
    void setIntValue(const juce::String& key, int value);
    void setFloatValue(const juce::String& key, float value);
    void setBoolValue(const juce::String& key, bool value);

    // Four int values under key + ".r", ".g", ".b", ".a".
    void setColourValue(const juce::String& key, SxRgbaPixel colour);
    SxRgbaPixel getColourValue(const juce::String& key, SxRgbaPixel defaultColour) const;

    // A nested set kept as its one-line XML text under an ordinary key, so that
    // it survives both file forms. Returns false (and leaves the key as it was)
    // when the nested set cannot be written, e.g. an image too large for a payload.
    bool setPropertySetValue(const juce::String& key, const SxPropertySet& value);
    // Empty when the key is missing or its text is not XML.
    SxPropertySet getPropertySetValue(const juce::String& key) const;

    // The text a float is stored as: six significant digits, exponent form when
    // the decimal exponent is below -4 or at least 6, no trailing zeros, a point
    // as separator (0.1f -> "0.1", 1.0f -> "1", 1234567.0f -> "1.23457e+06").
    static juce::String floatToText(double value);

    //==========================================================================
    // Image lists. A path is unique within its list; adding under a path that is
    // already listed changes nothing. Getters lend the image without a reference.
    void addImage(SxImageRgbaBytes* image, const juce::String& path);
    void removeImage(SxImageRgbaBytes* image);
    SxImageRgbaBytes* getImage(const juce::String& path) const;
    int getNumImages() const { return (int) images.size(); }
    SxImageRgbaBytes* getImageAt(int index) const;
    juce::String getImagePathAt(int index) const { return imagePaths[index]; }

    void addAlphaImage(SxImageAlphaByte* image, const juce::String& path);
    void removeAlphaImage(SxImageAlphaByte* image);
    SxImageAlphaByte* getAlphaImage(const juce::String& path) const;
    int getNumAlphaImages() const { return (int) alphaImages.size(); }
    SxImageAlphaByte* getAlphaImageAt(int index) const;
    juce::String getAlphaImagePathAt(int index) const { return alphaImagePaths[index]; }

    // Nested sets: in-memory attachments only, written by neither form.
    void addPropertySet(const SxPropertySet& set, const juce::String& name);
    SxPropertySet getPropertySet(const juce::String& name) const;
    int getNumPropertySets() const { return (int) propertySets.size(); }

    //==========================================================================
    // XML property-list form ("plist" / "dict" / "key" / "string"); the only form
    // that carries the images, as payload pairs.
    // Returns null when an image cannot be written (too large for a payload):
    // a set must never be saved with an image silently missing.
    std::unique_ptr<juce::XmlElement> createXml() const;
    // Replaces the pairs by those of the tree and adds the images stored in it.
    // The status tells whether every image the tree announced could be decoded.
    void restoreFromXml(const juce::XmlElement& root, SxReadStatus* status = nullptr);

    //==========================================================================
    // Binary stream and file forms: the string pairs only, as a little-endian
    // 32-bit count followed by zero-terminated UTF-8 keys and values.
    // Returns false when the stream reported a write error.
    bool writeToStream(juce::OutputStream& out) const;
    // Reads pairs into the set (it is not cleared first). A cut-off stream keeps
    // the pairs read so far and reports truncated. A key or value that is not
    // well-formed UTF-8 fails the whole read: the set is left as it was.
    SxReadStatus readFromStream(juce::InputStream& in);
    // Writes "PROP" + the binary form, or "CPRP" + the binary form as a zlib
    // stream, to a temporary file that then replaces the target. Returns false
    // (target untouched) when any step fails.
    bool writeToFile(const juce::File& target, bool compressed) const;
    // Reads a file written by writeToFile. A missing file or one that starts
    // with neither magic gives an empty set and the status failed.
    static std::unique_ptr<SxPropertySet> readFromFile(const juce::File& file,
                                                       SxReadStatus* status = nullptr);
    // The binary form as bytes.
    juce::MemoryBlock writeToMemory() const;

    // The magic numbers of the file form, as written by writeInt.
    static int plainFileMagic();
    static int compressedFileMagic();

    // The string pairs, read-only (the framework offers them only non-const).
    const juce::StringPairArray& getPairs() const
    {
        return const_cast<SxPropertySet*>(this)->juce::PropertySet::getAllProperties();
    }

protected:
    void propertyChanged() override;

private:
    void releaseAllEntries();
    // The position of the key in the pairs, or -1; call with the lock held.
    int indexOfKey(const juce::String& key) const;
    // Sets a pair without notifying; call with the lock held.
    void storePair(const juce::String& key, const juce::String& value);
    // Removes every pair whose key is listed, in one pass.
    void removeKeys(const juce::StringArray& keys);

    // Key -> position in the pairs; rebuilt lazily after any change made
    // around it (the framework's own setters, writable access to the pairs).
    // A change of the pair count or a hit on another key also rebuilds it, for
    // subclasses whose propertyChanged does not reach this class.
    mutable std::unordered_map<juce::String, int> keyIndex;
    mutable int indexedCount = 0;
    mutable bool keyIndexValid = false;
    bool updatingPairs = false;

    std::vector<SxImageRgbaBytes*> images;
    juce::StringArray imagePaths;
    std::vector<SxImageAlphaByte*> alphaImages;
    juce::StringArray alphaImagePaths;
    std::vector<std::unique_ptr<SxPropertySet>> propertySets;
    juce::StringArray propertySetNames;
};
