#pragma once

#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxHoverPreview.h"
#include "widgets/SxPaintedComponents.h"

class PresetImageList;
class PresetImageListButton;

// The enlarged picture of a thumbnail shown in a call-out while the mouse
// rests on it: 300 x 300, the preset's name above the picture.
class PresetImageButtonHoverOverComponent : public SxColorComponent
{
public:
    static constexpr int panelSize = 300;
    PresetImageButtonHoverOverComponent(const juce::String& name, PresetImageListButton* button);

    PresetImageListButton* button;
    SxImageComponent* picture = nullptr;
    juce::Label* title = nullptr;
};

// A rendered preview of a preset, kept by the list across reloads.
class PresetRenderedCacheImage
{
public:
    PresetRenderedCacheImage(const juce::Image& image, const juce::File& file) : image(image), file(file) {}
    virtual ~PresetRenderedCacheImage() = default;

    juce::Image image;
    juce::File file;
};

// One preset's square thumbnail in the list. Hovering opens its enlarged
// picture in a call-out (the owner's hover preview: one at a time, closed
// after 10 s); a release that ends a drag or a long press of the list
// chooses nothing.
class PresetImageListButton : public SxScaleToFillImageButton, public juce::MultiTimer
{
public:
    static constexpr int hoverTimer = SxHoverPreview::closeTimer;
    static constexpr int hoverMilliseconds = SxHoverPreview::closeMilliseconds;

    explicit PresetImageListButton(const juce::String& name);
    ~PresetImageListButton() override;

    // Shows picture in all three states (0.9 opacity normal, 1.0 over and
    // down), drawn from a copy resampled to the button's size so that it
    // stays sharp; stretched picks whether it fills the square. prepared,
    // when it has the button's size, is that copy made already.
    void showPicture(const juce::Image& picture, bool stretched, const juce::Image& prepared = {});
    // The picture as given (the hover panel shows it), null when none.
    juce::Image getPicture() const { return picture; }
    bool hasPicture() const { return picture.isValid(); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void timerCallback(int timerId) override;
    void resized() override;

    // This thumbnail's hover panel while the owner's preview shows it, else null.
    PresetImageButtonHoverOverComponent* getHoverPanel() const;

    // The list that made it; its hover preview shows this thumbnail's panel.
    PresetImageList* owner = nullptr;
    juce::Label* nameLabel = nullptr;
    juce::File presetFile;

private:
    void applyPicture();
    SxHoverPreview* hoverPreview() const;

    juce::Image picture, preparedPicture;
    bool stretched = false;
    int appliedWidth = 0, appliedHeight = 0;
};
