/*
 * Turns a sheet image and its XML description into clipped frames, each with a quad, six indices
 * and a mean colour. The steps of load depend on their order: the old image is let go first, the
 * colours are measured while the new pixels are still alpha first, and the reordering for upload
 * comes last. releaseImage undoes that reordering for an image the sheet does not own. The lookups
 * check the index and derive sizes from the inclusive frame rectangles.
 */
#include "gpu/SpriteSheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "foundation/SxPropertySet.h"
#include "image/SxColourSpaces.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxXmlReader.h"

// One frame shared by all sheets for failed lookups. It is reset at each one, so nothing written
// to it lasts.
SpriteFrame SpriteSheet::emptyFrame;

namespace
{
// The alpha-weighted mean colour of the frame's pixels (alpha, red, green,
// blue order) and their mean alpha; 0 when every pixel is transparent.
SxRgbaPixel averageColourOf(const SxImageRgbaBytes& image, float x, float y, float w, float h)
{
    // Example: red 200 at alpha 255 and red 100 at alpha 51 give sumR 220 and weight 1.2, so red
    // is 183; the mean alpha is 306 / 2 = 153. The sums drop their fraction at each pixel.
    int sumR = 0, sumG = 0, sumB = 0, sumA = 0;
    float weight = 0.0f, count = 0.0f;
    // Only pixels inside the image are read; the loops stop at its edges.
    for (int r = std::max(static_cast<int>(y), 0); static_cast<float>(r) < y + h && r < image.getHeight(); ++r)
        for (int c = std::max(static_cast<int>(x), 0); static_cast<float>(c) < x + w && c < image.getWidth(); ++c)
        {
            const SxRgbaPixel p = image.getPixel(c, r);
            // Transparent pixels count towards the mean alpha but not towards the colour.
            count += 1.0f;
            if (p.alpha == 0)
                continue;
            const float a = p.alpha / 255.0f;
            sumR = static_cast<int>(static_cast<float>(sumR) + p.red * a);
            sumG = static_cast<int>(static_cast<float>(sumG) + p.green * a);
            sumB = static_cast<int>(static_cast<float>(sumB) + p.blue * a);
            sumA += p.alpha;
            weight += a;
        }
    // Also true when no pixel was visited, so neither division below meets a zero.
    if (weight == 0.0f)
        return SxRgbaPixel();
    auto toByte = [](float v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v), 0, 255)); };
    return SxRgbaPixel::fromArgb(toByte(sumA / count), toByte(sumR / weight), toByte(sumG / weight),
                                 toByte(sumB / weight));
}

// The side frames are clipped to while a sheet has no image: beyond every
// texture a GPU takes.
constexpr double unknownSheetSide = 65536.0;

// Clips the span [start, start + length) to [0, side); an empty result has
// length 0.
void clipToSheet(double& start, double& length, double side) noexcept
{
    // The end is worked out before start moves, so the part cut off in front shortens the span:
    // start -10, length 30 on side 100 becomes start 0, length 20. A negative length ends as 0.
    const double end = std::clamp(start + length, 0.0, side);
    start = std::clamp(start, 0.0, side);
    length = std::max(end - start, 0.0);
}
} // namespace

SpriteSheet::~SpriteSheet()
{
    releaseImage();
}

void SpriteSheet::setOwnsImage(bool owns)
{
    // Applies to the image already held too, since the flag is read when the image is let go.
    ownsImage = owns;
}

void SpriteSheet::releaseImage()
{
    if (image == nullptr)
        return;
    // keepsRgbaOrder must still be what it was at load, or the owner would get the pixels back in
    // the wrong order.
    if (ownsImage)
        image->release();
    else if (keepsRgbaOrder)
        image->convertToArgbOrder();
    image = nullptr;
}

void SpriteSheet::load(SxImageRgbaBytes* newImage, const juce::String& description, float scale)
{
    releaseImage();
    frames.clear();
    vertices.clear();
    indices.clear();
    image = newImage;

    if (const auto xml = sxParseXml(description))
    {
        SxPropertySet set;
        set.restoreFromXml(*xml);
        const double countValue = set.getDoubleValue("count", 0.0);
        // A damaged or hostile count must not make the sheet build frames without end.
        const int count = countValue > 0.0 ? static_cast<int>(std::min(countValue, double(maximumFrameCount))) : 0;
        const float W = image != nullptr ? static_cast<float>(image->getWidth()) : 0.0f;
        const float H = image != nullptr ? static_cast<float>(image->getHeight()) : 0.0f;
        auto u = [W](float v) { return W > 0.0f ? v / W : 0.0f; };
        auto v = [H](float value) { return H > 0.0f ? value / H : 0.0f; };

        frames.reserve(static_cast<size_t>(count));
        for (int i = 1; i <= count; ++i)
        {
            SpriteFrame frame;
            frame.name = set.getValue(juce::String(i) + "_name");
            double fx = set.getDoubleValue(juce::String(i) + "_x", 0.0) * scale;
            double fy = set.getDoubleValue(juce::String(i) + "_y", 0.0) * scale;
            double fw = set.getDoubleValue(juce::String(i) + "_width", 0.0) * scale;
            double fh = set.getDoubleValue(juce::String(i) + "_height", 0.0) * scale;
            // The numbers come from the pack: a frame that is not made of
            // numbers is left out, and every frame is clipped to its sheet.
            if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fw) || !std::isfinite(fh))
                continue;
            clipToSheet(fx, fw, image != nullptr ? W : unknownSheetSide);
            clipToSheet(fy, fh, image != nullptr ? H : unknownSheetSide);
            const float x = static_cast<float>(fx), y = static_cast<float>(fy);
            const float w = static_cast<float>(fw), h = static_cast<float>(fh);
            // A frame at x 10 and 20 wide spans 10 to 29. One clipped to nothing ends at x - 1,
            // which the size sums elsewhere turn back into 0.
            frame.rectangle = SxFloatRect(x, y, x + w - 1.0f, y + h - 1.0f);

            // Corners run from 0 to the frame's size, while texture coordinates end at the
            // inclusive last pixel: on a sheet 100 wide that frame gets u 0.10 to 0.29.
            vertices.push_back({0.0f, 0.0f, u(x), v(y)});
            vertices.push_back({w, 0.0f, u(x + w - 1.0f), v(y)});
            vertices.push_back({w, h, u(x + w - 1.0f), v(y + h - 1.0f)});
            vertices.push_back({0.0f, h, u(x), v(y + h - 1.0f)});
            // Read before the frame is added, so it is this frame's own index. Frame 2 owns
            // vertices 8 to 11, indices 8, 9, 10, 10, 11, 8, and firstIndex 12.
            const int n = static_cast<int>(frames.size());
            const std::uint32_t k = 4u * static_cast<std::uint32_t>(n);
            for (std::uint32_t index : {k, k + 1, k + 2, k + 2, k + 3, k})
                indices.push_back(index);

            frame.firstIndex = 6 * n;
            frame.reserved = 0;
            if (image != nullptr)
                frame.averageColour = averageColourOf(*image, x, y, w, h);
            pixelToLab(frame.averageColour.toWord(), frame.averageLab);
            frames.push_back(frame);
        }
    }

    // Done even when the description did not parse, because releaseImage converts back without
    // asking. It must follow the colour averaging, which reads alpha-first pixels.
    if (keepsRgbaOrder && image != nullptr)
        image->convertToRgbaOrder();
}

SpriteFrame& SpriteSheet::getFrame(int index)
{
    if (!isValidFrameIndex(index))
    {
        emptyFrame = SpriteFrame();
        return emptyFrame;
    }
    return frames[static_cast<size_t>(index)];
}

const SpriteFrame& SpriteSheet::getFrame(int index) const
{
    // Casting const away leaves the sheet unchanged: the other overload writes only to the static
    // emptyFrame.
    return const_cast<SpriteSheet*>(this)->getFrame(index);
}

SxStrokePoint SpriteSheet::getFittedSize(int index, SxStrokePoint box) const
{
    SxStrokePoint fitted(0.0f, 0.0f);
    if (!isValidFrameIndex(index))
        return fitted;
    const SxFloatRect& r = frames[static_cast<size_t>(index)].rectangle;
    const int w = static_cast<int>(r.right - r.left + 1.0f), h = static_cast<int>(r.bottom - r.top + 1.0f);
    if (w < 1 || h < 1)
        return fitted;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Only the box side along the frame's longer edge counts. In a 100 x 100 box a 40 x 20 frame
    // becomes 100 x 50 and a 20 x 40 frame 50 x 100.
    if (aspect < 1.0f)
        fitted = SxStrokePoint(box.y * aspect, box.y);
    else
        fitted = SxStrokePoint(box.x, box.x / aspect);
    return fitted;
}

float SpriteSheet::getSmallestFittedExtent(SxStrokePoint box) const
{
    float extent = 50000.0f;
    for (int i = 0; i < getFrameCount(); ++i)
    {
        const SxStrokePoint fitted = getFittedSize(i, box);
        // A frame without a size would otherwise pull the minimum to 0.
        if (fitted.x == 0.0f && fitted.y == 0.0f)
            continue;
        extent = std::min(extent, std::min(fitted.x, fitted.y));
    }
    return extent;
}

SxImageRgbaBytes* SpriteSheet::copyFrameImage(int index) const
{
    if (!isValidFrameIndex(index) || image == nullptr)
        return nullptr;
    const SxFloatRect& r = frames[static_cast<size_t>(index)].rectangle;
    const int w = static_cast<int>(r.right - r.left + 1.0f), h = static_cast<int>(r.bottom - r.top + 1.0f);
    if (w < 1 || h < 1)
        return nullptr;
    auto* copy = new SxImageRgbaBytes(w, h);
    copy->copyRectFrom(image, r, SxStrokePoint(0.0f, 0.0f));
    return copy;
}

std::uint64_t SpriteSheet::takeSerial() noexcept
{
    // Atomic, so sheets made on different threads get different numbers. Counting starts at 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
