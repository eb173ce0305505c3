/*
 * Keeps one colour both as RGB and as hue, saturation and brightness, and lets the user change it
 * in a square, a hue strip, sliders and swatch menus. A changed colour ends in refreshFromColour,
 * which updates the views and broadcasts when asked to or when notifyOnEveryChange is set. Drags
 * change the colour with notify off, and the release broadcasts. The children read the state
 * straight from the owner, so it must be set before they are refreshed. Sections that are switched
 * off leave null pointers, which the methods test before use.
 */
#include "extras/controls/SxColourSelectorBase.h"

namespace
{
const juce::Colour background(52, 52, 52);
const juce::Colour checkerGrey(221, 221, 221);

// Rounded to whole pixels as the framework's proportions are.
int proportion(int size, float share)
{
    return juce::roundToInt((float)size * share);
}

// Two thin rings, dark outside and light inside, so that one of them stands out on bright and on
// dark colours alike.
class ColourSpaceMarker : public juce::Component
{
  public:
    // Mouse presses pass through to the square underneath, so a drag can start on the marker.
    ColourSpaceMarker() { setInterceptsMouseClicks(false, false); }
    void paint(juce::Graphics& g) override
    {
        g.setColour(juce::Colour::greyLevel(0.1f));
        g.drawEllipse(1.0f, 1.0f, (float)getWidth() - 2.0f, (float)getHeight() - 2.0f, 1.0f);
        g.setColour(juce::Colour::greyLevel(0.9f));
        g.drawEllipse(2.0f, 2.0f, (float)getWidth() - 4.0f, (float)getHeight() - 4.0f, 1.0f);
    }
};

class HueSelectorMarker : public juce::Component
{
  public:
    HueSelectorMarker() { setInterceptsMouseClicks(false, false); }
    void paint(juce::Graphics& g) override
    {
        const float w = (float)getWidth(), h = (float)getHeight();
        juce::Path arrows;
        arrows.addTriangle(1.0f, 1.0f, w * 0.3f, h * 0.5f, 1.0f, h - 1.0f);
        arrows.addTriangle(w - 1.0f, 1.0f, w * 0.7f, h * 0.5f, w - 1.0f, h - 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.75f));
        g.fillPath(arrows);
        g.setColour(juce::Colours::black.withAlpha(0.75f));
        g.strokePath(arrows, juce::PathStrokeType(1.2f));
    }
};
} // namespace

//==============================================================================
SxColourSelectorBase::ColourComponentSlider::ColourComponentSlider(const juce::String& name) : juce::Slider(name)
{
    setRange(0.0, 255.0, 1.0);
    setSliderStyle(juce::Slider::LinearHorizontal);
    setTextBoxStyle(juce::Slider::TextBoxLeft, false, 40, 20);
}

//==============================================================================
SxColourSelectorBase::SxColourSelectorBase(int sections_, int edgeGap_, int colourSpaceGap)
    : sections(sections_), edgeGap(edgeGap_)
{
    takeColour(juce::Colours::white);
    if ((sections & showChannelSliders) != 0)
    {
        const char* names[] = {"red", "green", "blue", "alpha"};
        for (int i = 0; i < 4; ++i)
        {
            auto* slider = new ColourComponentSlider(names[i]);
            channelSliders[(size_t)i] = slider;
            // The alpha slider is created even when it stays hidden. The array is thus either full
            // or empty, and testing slot 0 is enough elsewhere.
            if (i < 3 || (sections & showAlphaChannel) != 0)
                addAndMakeVisible(slider);
            else
                addChildComponent(slider);
            slider->addListener(this);
        }
    }
    if ((sections & showColourSpace) != 0)
    {
        colourSpace = new ColourSpaceView(*this, colourSpaceGap);
        addAndMakeVisible(colourSpace);
        hueSelector = new HueSelectorComp(*this, colourSpaceGap);
        addAndMakeVisible(hueSelector);
    }
    refreshFromColour(false);
}

SxColourSelectorBase::~SxColourSelectorBase()
{
    // The children refer back to this object and go first, while its fields still exist. Deleting
    // a null pointer for a section that is off does nothing.
    for (auto* swatch : swatchComponents)
        delete swatch;
    delete hueSelector;
    delete colourSpace;
    for (auto* slider : channelSliders)
        delete slider;
}

juce::Colour SxColourSelectorBase::getCurrentColour() const
{
    return (sections & showAlphaChannel) != 0 ? colour : colour.withAlpha((juce::uint8)255);
}

juce::Colour SxColourSelectorBase::getSwatchColour(int) const
{
    return juce::Colours::black;
}

void SxColourSelectorBase::takeColour(juce::Colour c)
{
    colour = (sections & showAlphaChannel) != 0 ? c : c.withAlpha((juce::uint8)255);
    // A grey carries no hue, so taking one sets hue to 0; black also resets the saturation.
    colour.getHSB(hue, saturation, brightness);
}

void SxColourSelectorBase::setCurrentColour(juce::Colour c, bool notify)
{
    // Also ends the echo from the sliders: refreshFromColour sets them, their callback calls back
    // here with the same colour, and nothing more happens.
    if (c == colour)
        return;
    takeColour(c);
    refreshFromColour(notify);
}

void SxColourSelectorBase::setHue(float h, bool notify)
{
    h = juce::jlimit(0.0f, 1.0f, h);
    if (h == hue)
        return;
    // Hue is stored as given and the colour derived from it, not the reverse. On white the strip
    // can thus move from 0 to 0.5 although the RGB value stays the same.
    hue = h;
    colour = juce::Colour(hue, saturation, brightness, colour.getAlpha());
    refreshFromColour(notify);
}

void SxColourSelectorBase::setSaturationAndBrightness(float s, float v, bool notify)
{
    s = juce::jlimit(0.0f, 1.0f, s);
    v = juce::jlimit(0.0f, 1.0f, v);
    // Compares the stored parts instead of the colour: on black a change of saturation leaves the
    // RGB value alone but must still move the marker.
    if (s == saturation && v == brightness)
        return;
    saturation = s;
    brightness = v;
    colour = juce::Colour(hue, saturation, brightness, colour.getAlpha());
    refreshFromColour(notify);
}

void SxColourSelectorBase::refreshFromColour(bool notify)
{
    if (channelSliders[0] != nullptr)
    {
        const juce::uint8 channels[] = {colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha()};
        // Asynchronous, so sliderValueChanged runs after all four sliders hold the new channels
        // and does not read a mixture of old and new ones.
        for (size_t i = 0; i < 4; ++i)
            channelSliders[i]->setValue((double)channels[i], juce::sendNotificationAsync);
    }
    if (colourSpace != nullptr)
    {
        colourSpace->refresh();
        // The strip's bounds are unchanged; resized() is called directly because it places the
        // marker.
        hueSelector->resized();
    }
    if ((sections & showColourPreview) != 0)
        repaint(previewArea);
    if (notify || notifyOnEveryChange)
        sendChangeMessage();
}

void SxColourSelectorBase::sliderValueChanged(juce::Slider*)
{
    if (channelSliders[0] == nullptr)
        return;
    // All four are read, whichever moved. Without the alpha section the hidden slider still holds
    // the 255 that refreshFromColour gave it.
    auto value = [this](size_t i) { return (juce::uint8)juce::jlimit(0, 255, (int)channelSliders[i]->getValue()); };
    setCurrentColour(juce::Colour(value(0), value(1), value(2), value(3)), false);
}

void SxColourSelectorBase::sliderDragEnded(juce::Slider*)
{
    refreshFromColour(true);
}

void SxColourSelectorBase::paint(juce::Graphics& g)
{
    g.fillAll(background);
    // Both checker shades are blended with the colour beforehand, so an opaque colour fills the
    // area evenly and a translucent one lets the pattern show.
    if ((sections & showColourPreview) != 0 && !previewArea.isEmpty())
        g.fillCheckerBoard(previewArea.toFloat(), 10.0f, 10.0f, checkerGrey.overlaidWith(colour),
                           juce::Colours::white.overlaidWith(colour));
    if (channelSliders[0] != nullptr)
    {
        g.setFont(11.0f);
        g.setColour(findColour(juce::ColourSelector::labelTextColourId));
        for (auto* slider : channelSliders)
            if (slider->isVisible() && slider->getAlpha() > 0.0f)
                g.drawText(slider->getName() + ":", 0, slider->getY(), slider->getX() - 8, slider->getHeight(),
                           juce::Justification::centredRight, false);
    }
}

void SxColourSelectorBase::resized()
{
    const int w = getWidth(), h = getHeight();
    const int swatchCount = getNumSwatches();
    // Rows of eight, rounded up, at 22 pixels each: 9 swatches give (9 + 7) / 8 = 2 rows and 44
    // pixels plus edgeGap.
    const int swatchSpace = swatchCount == 0 ? 0 : ((swatchCount + 7) / 8) * 22 + edgeGap;
    const int sliderCount = (sections & showAlphaChannel) != 0 ? 4 : 3;
    // At most 30 percent of the height: for a height of 200, three sliders and an edgeGap of 4
    // this is min(60, 70) = 60, so each slider gets 20 pixels, 2 of them as a gap.
    const int sliderSpace =
        (sections & showChannelSliders) != 0 ? juce::jmin(proportion(h, 0.3f), sliderCount * 22 + edgeGap) : 0;
    const int topSpace =
        (sections & showColourPreview) != 0 ? juce::jmin(proportion(h, 0.2f), 2 * edgeGap + 30) : edgeGap;
    previewArea = {edgeGap, edgeGap, w - 2 * edgeGap, topSpace - 2 * edgeGap};
    int y = topSpace;
    if (colourSpace != nullptr)
    {
        colourSpace->setBounds(35, 0, 153, 158);
        // Takes its height from the square, which must therefore be placed first.
        hueSelector->setBounds(w - 40, 0, 40, colourSpace->getHeight());
        previewArea = {0, 7, 30, colourSpace->getHeight() - 14};
        y = h - edgeGap - sliderSpace - swatchSpace;
    }
    if (channelSliders[0] != nullptr)
    {
        const int sliderHeight = juce::jmax(4, sliderSpace / sliderCount);
        for (int i = 0; i < sliderCount; ++i)
        {
            channelSliders[(size_t)i]->setBounds(proportion(w, 0.2f), y, proportion(w, 0.72f), sliderHeight - 2);
            y += sliderHeight;
        }
    }
    if (swatchCount > 0)
    {
        // Swatches are rebuilt just when their number changed; other resizes move the existing
        // ones.
        if ((int)swatchComponents.size() != swatchCount)
        {
            for (auto* swatch : swatchComponents)
                delete swatch;
            swatchComponents.clear();
            for (int i = 0; i < swatchCount; ++i)
            {
                auto* swatch = new SwatchComponent(*this, i);
                swatchComponents.push_back(swatch);
                addAndMakeVisible(swatch);
            }
        }
        const int swatchWidth = (w - 16) / 8;
        int x = 8;
        y += edgeGap + 2;
        for (int i = 0; i < swatchCount; ++i)
        {
            swatchComponents[(size_t)i]->setBounds(x + 2, y, swatchWidth - 4, 18);
            if (i % 8 == 7)
            {
                x = 8;
                y += 22;
            }
            else
            {
                x += swatchWidth;
            }
        }
    }
}

//==============================================================================
SxColourSelectorBase::ColourSpaceView::ColourSpaceView(SxColourSelectorBase& owner_, int edge_)
    : owner(owner_), marker(std::make_unique<ColourSpaceMarker>()), edge(edge_)
{
    addAndMakeVisible(*marker);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

SxColourSelectorBase::ColourSpaceView::~ColourSpaceView() = default;

void SxColourSelectorBase::ColourSpaceView::paint(juce::Graphics& g)
{
    // Built on demand at half size and kept until the hue or the size changes; a move of the
    // marker draws the stored picture again.
    if (!picture.isValid())
    {
        const int w = juce::jmax(1, getWidth() / 2), h = juce::jmax(1, getHeight() / 2);
        picture = juce::Image(juce::Image::RGB, w, h, false);
        juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
        {
            // Row 0 has full brightness; the last row stays just above black, with 79 rows at 1 -
            // 78/79 = 0.013.
            const float v = 1.0f - (float)y / (float)h;
            for (int x = 0; x < w; ++x)
                pixels.setPixelColour(x, y, juce::Colour(owner.hue, (float)x / (float)w, v, 1.0f));
        }
    }
    g.setOpacity(1.0f);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(picture, juce::AffineTransform::scale((float)(getWidth() - 2 * edge) / picture.getWidth(),
                                                                 (float)(getHeight() - 2 * edge) / picture.getHeight())
                                        .translated((float)edge, (float)edge));
}

void SxColourSelectorBase::ColourSpaceView::resized()
{
    picture = {};
    placeMarker();
}

void SxColourSelectorBase::ColourSpaceView::refresh()
{
    if (lastHue != owner.hue)
    {
        lastHue = owner.hue;
        picture = {};
        repaint();
    }
    placeMarker();
}

void SxColourSelectorBase::ColourSpaceView::placeMarker()
{
    const int x = juce::roundToInt((float)(getWidth() - 2 * edge) * owner.saturation);
    const int y = juce::roundToInt((float)(getHeight() - 2 * edge) * (1.0f - owner.brightness));
    // The marker is 2 * edge wide, so its centre lies on the colour: with width 153, edge 7 and
    // saturation 1, x is 139 and the centre 146, the right end of the picture.
    marker->setBounds(x, y, 2 * edge, 2 * edge);
}

void SxColourSelectorBase::ColourSpaceView::mouseDrag(const juce::MouseEvent& e)
{
    // Inverse of placeMarker. The minimum of 1 prevents a division by zero in a tiny component,
    // and positions outside the square are clamped by the owner.
    const float w = (float)juce::jmax(1, getWidth() - 2 * edge), h = (float)juce::jmax(1, getHeight() - 2 * edge);
    owner.setSaturationAndBrightness(((float)e.x - (float)edge) / w, 1.0f - ((float)e.y - (float)edge) / h, false);
}

//==============================================================================
SxColourSelectorBase::HueSelectorComp::HueSelectorComp(SxColourSelectorBase& owner_, int edge_)
    : owner(owner_), marker(std::make_unique<HueSelectorMarker>()), edge(edge_)
{
    addAndMakeVisible(*marker);
}

SxColourSelectorBase::HueSelectorComp::~HueSelectorComp() = default;

void SxColourSelectorBase::HueSelectorComp::paint(juce::Graphics& g)
{
    juce::ColourGradient gradient;
    gradient.isRadial = false;
    gradient.point1 = {0.0f, (float)edge};
    gradient.point2 = {0.0f, (float)(getHeight() - edge)};
    // Colours between two stops are blended in RGB, so 51 close stops are used to follow the hue
    // circle; the first and the last are both red.
    for (int i = 0; i <= 50; ++i)
    {
        const float h = (float)i * 0.02f;
        gradient.addColour(h, juce::Colour(h, 1.0f, 1.0f, 1.0f));
    }
    g.setGradientFill(gradient);
    g.fillRect(getLocalBounds().reduced(edge));
}

void SxColourSelectorBase::HueSelectorComp::resized()
{
    // With height 158, edge 7 and hue 0.25 the top is 36 and the centre 43; mouseDrag turns y = 43
    // back into 36 / 144 = 0.25.
    marker->setBounds(0, juce::roundToInt((float)(getHeight() - 2 * edge) * owner.hue), getWidth(), 2 * edge);
}

void SxColourSelectorBase::HueSelectorComp::mouseDrag(const juce::MouseEvent& e)
{
    owner.setHue(((float)e.y - (float)edge) / (float)juce::jmax(1, getHeight() - 2 * edge), false);
}

//==============================================================================
void SxColourSelectorBase::SwatchComponent::paint(juce::Graphics& g)
{
    const auto c = owner.getSwatchColour(index);
    g.fillCheckerBoard(getLocalBounds().toFloat(), 6.0f, 6.0f, checkerGrey.overlaidWith(c),
                       juce::Colours::white.overlaidWith(c));
}

void SxColourSelectorBase::SwatchComponent::mouseDown(const juce::MouseEvent&)
{
    juce::PopupMenu menu;
    menu.addItem(1, "Use this swatch as the current colour");
    menu.addSeparator();
    menu.addItem(2, "Set this swatch to the current colour");
    // The menu outlives this call, and resized() may delete the swatch meanwhile; the pointer is
    // then null and the choice is dropped.
    juce::Component::SafePointer<SwatchComponent> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [self](int item)
                       {
                           if (self != nullptr)
                               self->menuItemChosen(item);
                       });
}

// Dismissing the menu gives 0, which matches neither branch.
void SxColourSelectorBase::SwatchComponent::menuItemChosen(int item)
{
    if (item == 1)
    {
        owner.setCurrentColour(owner.getSwatchColour(index), false);
    }
    else if (item == 2 && owner.getSwatchColour(index) != owner.getCurrentColour())
    {
        owner.setSwatchColour(index, owner.getCurrentColour());
        repaint();
    }
}
