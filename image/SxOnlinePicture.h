#pragma once

#include <cstddef>

#include <juce_graphics/juce_graphics.h>

// A picture from the network or an online cache: within the online services'
// caps (SxOnlineAddress::maxPictureBytes and maxPicturePixels, checked on the
// header before decoding), decoded by the project's own readers; the null
// image otherwise.
juce::Image sxDecodeOnlinePicture(const void* data, std::size_t size);
