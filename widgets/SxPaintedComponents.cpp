/*
 * Paints frames, a bar and a badge with plain JUCE calls, and holds small containers that act on
 * their children. Painting works from the component's current size and stored colours, so nothing
 * is cached between repaints. The badge sizes its text through sxFittedFontHeight before drawing
 * it, and SxUIComponent passes a reload down its whole subtree. showBubbleMessage stands apart: it
 * finds the main component through SxToolkitHost and adds a self-deleting bubble to it.
 */
#include "widgets/SxPaintedComponents.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include "widgets/SxToolkitHost.h"

namespace
{
const juce::Colour turquoise(78, 191, 208);
}

juce::Colour sxColourOf(SxRgbaPixel pixel)
{
    return juce::Colour(pixel.red, pixel.green, pixel.blue, pixel.alpha);
}

void sxPaintWhiteBlackFrame(juce::Graphics& g, int width, int height)
{
    // Gives the caller back its own colour on return.
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(juce::Colours::white);
    g.drawRect(0, 0, width, height, 1);
    g.setColour(juce::Colours::black);
    g.drawRect(1, 1, width - 2, height - 2, 1);
}

//==============================================================================
SxBorderComponent::SxBorderComponent(juce::Colour colour) : frameColour(colour) {}

void SxBorderComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.drawRect(1, 1, getWidth() - 2, getHeight() - 2, 1);
    g.setColour(frameColour);
    g.drawRect(0, 0, getWidth(), getHeight(), 1);
}

WhiteTurquoiseBorderComponent::WhiteTurquoiseBorderComponent(const juce::String& name) : SxComponent(name) {}

void WhiteTurquoiseBorderComponent::paint(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(juce::Colours::white);
    g.drawRect(0, 0, getWidth(), getHeight(), 1);
    g.setColour(turquoise);
    g.drawRect(1, 1, getWidth() - 2, getHeight() - 2, 1);
}

WhiteTurquoiseThickBorderComponent::WhiteTurquoiseThickBorderComponent(const juce::String& name) : SxComponent(name)
{
}

void WhiteTurquoiseThickBorderComponent::paint(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(juce::Colours::white);
    g.drawRect(0, 0, getWidth(), getHeight(), 2);
    g.setColour(turquoise);
    // A 2-pixel outer frame pushes this one 2 pixels in and takes 4 off each dimension: at 100 x
    // 50 it spans 96 x 46 from (2, 2).
    g.drawRect(2, 2, getWidth() - 4, getHeight() - 4, 2);
}

SxDeleteChildrenComponent::SxDeleteChildrenComponent(const juce::String& name) : juce::Component(name) {}

SxDeleteChildrenComponent::~SxDeleteChildrenComponent()
{
    // juce::Component only detaches its children when it is destroyed, so they are deleted here,
    // while the parent still exists.
    sxDeleteChildrenLastFirst(*this);
}

//==============================================================================
SxUIComponent::SxUIComponent(const juce::String& name) : SxComponent(name) {}

namespace
{
void gatherDescendants(juce::Component& parent, juce::Array<juce::Component*>& into)
{
    for (int i = parent.getNumChildComponents(); --i >= 0;)
        into.add(parent.getChildComponent(i));
    // Recursing in a second pass puts a parent's children ahead of anything below them: children A
    // and B, with one child each, a and b, come out as B, A, b, a.
    for (int i = parent.getNumChildComponents(); --i >= 0;)
        gatherDescendants(*parent.getChildComponent(i), into);
}
} // namespace

void SxUIComponent::update()
{
    // The list is complete before the first update() and holds raw pointers, so no update() may
    // delete a component still waiting in it.
    juce::Array<juce::Component*> descendants;
    gatherDescendants(*this, descendants);
    for (auto* component : descendants)
        if (auto* updatable = dynamic_cast<SxUpdateComponent*>(component))
            updatable->update();
}

SxPaintComponent::SxPaintComponent(const juce::String& name, SxPaintComponentCallback* painterToUse)
    : SxComponent(name), painter(painterToUse)
{
}

void SxPaintComponent::paint(juce::Graphics& g)
{
    // The painter is neither owned nor deleted here, so it must outlive the component or be set to
    // null first; with null nothing is drawn.
    if (painter != nullptr)
        painter->paintComponent(this, g);
}

//==============================================================================
ScColorVerticalBar::ScColorVerticalBar() = default;

void ScColorVerticalBar::setColor(SxRgbaPixel newColour)
{
    colour = newColour;
}

void ScColorVerticalBar::paint(juce::Graphics& g)
{
    g.setColour(sxColourOf(colour));
    g.drawLine(0.0f, 0.0f, 1.0f, (float)getHeight());
}

SxNotificationCircleComponent::SxNotificationCircleComponent() = default;

void SxNotificationCircleComponent::setColor(SxRgbaPixel colour)
{
    background = colour;
}

float sxFittedFontHeight(const juce::String& text, const juce::Font& font, juce::Rectangle<float> box)
{
    float height = 3550.0f;
    for (;;)
    {
        const auto tried = font.withHeight(height);
        if (tried.getStringWidthFloat(text) < 0.95f * box.getWidth() && tried.getHeight() < 0.95f * box.getHeight())
            return height;
        // Ends the search even when nothing fits, as with a box of zero width: the result is then
        // slightly above 7.
        if (height * 0.95f <= 7.0f)
            return height;
        height *= 0.95f;
    }
}

void SxNotificationCircleComponent::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.fillAll(sxColourOf(background));
    g.setColour(juce::Colours::red);
    g.fillEllipse(area);

    const juce::String text("13+");
    // At 40 x 40 the text box is 36 x 36, and the 2-pixel shift further down centres it in the
    // ellipse. The height search then wants text narrower than 34.2.
    const juce::Rectangle<float> box(0.0f, 0.0f, 0.9f * area.getWidth(), 0.9f * area.getHeight());
    juce::Font font(26.0f);
    font.setHeight(sxFittedFontHeight(text, font, box));

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                         juce::Justification::centred, 1, 1.0f);
    glyphs.moveRangeOfGlyphs(0, -1, 0.05f * area.getWidth(), 0.05f * area.getHeight());
    g.setColour(juce::Colours::white);
    glyphs.draw(g);
}

//==============================================================================
void showBubbleMessage(juce::Component* target, const juce::AttributedString& text, juce::Point<float> offset,
                       int milliseconds)
{
    auto* host = SxToolkitHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (target == nullptr || main == nullptr)
        return;

    auto* bubble = new juce::BubbleMessageComponent(150);
    bubble->setLookAndFeel(&main->getLookAndFeel());
    main->addAndMakeVisible(bubble);

    juce::AttributedString white(text);
    white.setColour(juce::Colours::white);
    // The target's bounds become main-component coordinates and are then shifted: a 40 x 20 target
    // at (100, 50) there, with offset (0, -10), gives 40 x 20 at (100, 40).
    const auto area = main->getLocalArea(target, target->getLocalBounds()).translated(juce::roundToInt(offset.x),
                                                                                     juce::roundToInt(offset.y));
    // The last argument makes the bubble delete itself after use, which is why no pointer to it is
    // kept.
    bubble->showAt(area, white, milliseconds, true, true);
}
