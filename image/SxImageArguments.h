#pragma once

#include <memory>

// Checks of the images an operation is handed, shared by the operations that
// take a source and a destination.

// True for an image with pixels: not null, a buffer, both sides above 0.
template <typename Image>
bool sxHasPixels(const Image* image) noexcept
{
    return image != nullptr && image->getData() != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}

// The image to read while writing destination: the source, or a copy of it
// kept in copy when the two are the same image.
template <typename Image>
const Image* sxReadableSource(const Image* source, const Image* destination, std::unique_ptr<Image>& copy)
{
    if (source != destination)
        return source;
    copy = std::make_unique<Image>(source);
    return copy.get();
}
