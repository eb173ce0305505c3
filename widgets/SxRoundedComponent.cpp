/*
 * Draws a rounded panel from cached paths and a cached shadow image. Each size change rebuilds the
 * paths from the component's bounds, and paint only draws what was built. The shadow is the body
 * path rendered as a one-channel mask, blurred in place and tinted into an ARGB image, which later
 * rebuilds reuse. A change to squareCorners, topCornersOnly or footerHeight shows only after
 * rebuildPaths has run again.
 */
#include "widgets/SxRoundedComponent.h"

#include <cmath>
#include <vector>

namespace
{
constexpr float cornerRadius = 10.0f;
constexpr int shadowRadius = 25;

// One box blur of half-width r along count values stride apart, with zeros
// beyond the ends (a running sum, so the cost does not grow with r).
void boxBlurLine(juce::uint8* line, int count, int stride, int r, std::vector<int>& scratch)
{
    // The line is overwritten while it is blurred, so the sums must come from a copy of the old
    // values.
    scratch.resize((size_t)count);
    for (int i = 0; i < count; ++i)
        scratch[(size_t)i] = line[i * stride];
    const int window = 2 * r + 1;
    int sum = 0;
    // The window centred on index 0 holds only 0 to r, as everything before the line counts as
    // zero.
    for (int i = 0; i <= r && i < count; ++i)
        sum += scratch[(size_t)i];
    for (int i = 0; i < count; ++i)
    {
        // Adding half the window rounds to nearest: r = 12 gives a window of 25, and a sum of 1000
        // gives 1012 / 25 = 40. The sum cannot pass 255 * window, so the result fits a byte.
        line[i * stride] = (juce::uint8)((sum + window / 2) / window);
        if (i + r + 1 < count)
            sum += scratch[(size_t)(i + r + 1)];
        if (i - r >= 0)
            sum -= scratch[(size_t)(i - r)];
    }
}

// The soft shadow of a filled path: its coverage blurred by three box passes
// each way (close to a Gaussian of standard deviation radius / 2, so the
// shade fades out about radius pixels beyond the edge), drawn in colour.
juce::Image renderShadow(const juce::Path& path, int width, int height, int radius, juce::Colour colour)
{
    juce::Image mask(juce::Image::SingleChannel, width, height, true);
    {
        juce::Graphics g(mask);
        g.setColour(juce::Colours::white);
        g.fillPath(path);
    }
    {
        // Three boxes of width w give a variance of 3 (w * w - 1) / 12.
        const double sigma = radius / 2.0;
        // Solves that variance for the half-width: radius 25 gives sigma 12.5, and (sqrt(626) - 1)
        // / 2 is about 12.01, so 12. Three windows of 25 have variance 156, against 156.25 wanted.
        const int half = juce::jmax(1, (int)std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
        const juce::Image::BitmapData pixels(mask, juce::Image::BitmapData::readWrite);
        std::vector<int> scratch;
        for (int pass = 0; pass < 3; ++pass)
        {
            for (int y = 0; y < height; ++y)
                boxBlurLine(pixels.getLinePointer(y), width, pixels.pixelStride, half, scratch);
            for (int x = 0; x < width; ++x)
                boxBlurLine(pixels.getPixelPointer(x, 0), height, pixels.lineStride, half, scratch);
        }
    }
    juce::Image shadowImage(juce::Image::ARGB, width, height, true);
    juce::Graphics g(shadowImage);
    g.setColour(colour);
    // With true, the mask's alpha is filled with the current colour.
    g.drawImageAt(mask, 0, 0, true);
    return shadowImage;
}
} // namespace

SxRoundedComponent::SxRoundedComponent(const juce::String& name, float cornerSizeToUse, bool withHeader,
                                       bool roundTopCornersOnly, bool withShadow, bool withFooter)
    : SxComponent(name),
      cornerSize((int)cornerSizeToUse),
      header(withHeader),
      topCornersOnly(roundTopCornersOnly),
      footer(withFooter),
      shadow(withShadow)
{
    // There is no size yet, so the size test in rebuildPaths holds the shadow back until resized
    // runs.
    rebuildPaths();
}

void SxRoundedComponent::resized()
{
    rebuildPaths();
}

void SxRoundedComponent::rebuildPaths()
{
    repaint();
    bodyPath.clear();
    headerPath.clear();
    footerPath.clear();

    const float inset = shadow ? 30.0f : 2.0f;
    const auto local = getLocalBounds().toFloat();
    const juce::Rectangle<float> body(local.getX() + inset, local.getY() + inset,
                                      juce::jmax(0.0f, local.getWidth() - 2.0f * inset),
                                      juce::jmax(0.0f, local.getHeight() - 2.0f * inset));

    if (squareCorners)
        bodyPath.addRectangle(body);
    else if (topCornersOnly)
        bodyPath.addRoundedRectangle(body.getX(), body.getY(), body.getWidth(), body.getHeight(), cornerRadius,
                                     cornerRadius, true, true, false, false);
    else
        bodyPath.addRoundedRectangle(body, cornerRadius);

    headerPath.addRoundedRectangle(body.getX(), body.getY(), body.getWidth(), 25.0f, cornerRadius, cornerRadius, true,
                                   true, false, false);
    // With the shadow's 30 pixel inset the default band ends on the body's lower edge: at height
    // 300 it runs from 240 to 270. It sticks out 5 pixels on either side of the body, which the
    // clip in paint cuts off.
    footerPath.addRectangle(25.0f, (float)(getHeight() - 30 - footerHeight), (float)(getWidth() - 50),
                            (float)footerHeight);

    if (shadow && getWidth() >= 1 && getHeight() >= 1 && shadowImage.isNull())
    {
        shadowImage = renderShadow(bodyPath, getWidth(), getHeight(), shadowRadius, juce::Colours::black);
    }
}

void SxRoundedComponent::paint(juce::Graphics& g)
{
    if (shadow && shadowImage.isValid())
        g.drawImage(shadowImage, 0, 0, getWidth(), getHeight(), 0, 0, shadowImage.getWidth(),
                    shadowImage.getHeight(), false);

    g.setColour(juce::Colour(53, 53, 53));
    g.fillPath(bodyPath);

    if (footer)
    {
        g.reduceClipRegion(bodyPath);
        g.setColour(juce::Colour(61, 61, 61));
        g.fillPath(footerPath);
        g.reduceClipRegion(0, 0, getWidth(), getHeight());
    }

    if (header)
    {
        g.setColour(juce::Colour(77, 77, 77));
        g.fillPath(headerPath);
    }

    // The cast picks the overload that takes 0 to 255; the float one expects 0 to 1.
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)204));
    g.strokePath(bodyPath, juce::PathStrokeType(outlineThickness, juce::PathStrokeType::mitered,
                                                juce::PathStrokeType::butt));
}
