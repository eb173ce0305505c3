#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The process-wide list of named images built into the executable: encoded
// bytes (PNG, JPEG, ...) that stay the executable's, found by name ignoring
// case. Filled by the start-up sequence in a fixed order: the wizard pages
// (registerResourceImages, stage imageRegistry), then the sticker images of
// the add-on tools (registerFunStuffResources, stage addOnImages). Nothing
// removes rows.
// Rows are added only during start-up; reading is then safe from any thread.
class SxImageRegistry
{
public:
    void addImage(const juce::String& name, const char* data, int size);

    int getNumImages() const noexcept { return names.size(); }
    const juce::String& getName(int index) const { return names.getReference(index); }
    int getSize(int index) const { return sizes[index]; }
    const char* getData(int index) const { return data[index]; }

    // The first row whose name equals name ignoring case, decoded into a new
    // image owned by the caller; null when there is none, it is empty or it
    // does not decode (later rows are not tried).
    SxImageRgbaBytes* findColorImage(const juce::String& name) const;
    // The same as an alpha image of (red + green + blue) / 3 per pixel.
    SxImageAlphaByte* findAlphaImage(const juce::String& name) const;

private:
    int indexOf(const juce::String& name) const;

    juce::StringArray names;
    juce::Array<int> sizes;
    juce::Array<const char*> data;
};

// The registry, made empty on first use (or by its start-up step).
SxImageRegistry& getImageRegistry();
// Appends the wizard pages of the built-in table, in table order.
void registerResourceImages();
// Appends the sticker pictures of the add-on tools, in table order (the
// start-up step "sticker images", after the wizard pages).
void registerFunStuffResources();
// Destroys the registry (the start-up step's shutdown action).
void releaseImageRegistry();

// A colour image by name: the registry first, then the named resources
// (getNamedResource of the name's UTF-8 text), then a file of that path
// (loadImageFile). A new image owned by the caller, or null.
SxImageRgbaBytes* loadColorImageByName(const juce::String& name);
// An alpha image by name: the registry first, then a file of that path; the
// named resources are not searched.
SxImageAlphaByte* loadAlphaImageByName(const juce::String& name);
