#pragma once

#include <GLES2/gl2.h>

#include "foundation/SxGeometry.h"

class SxImageRgbaBytes;

// Full-screen passes that move an image into and out of an offscreen
// framebuffer for the sprite renderers. Each expects the GL context current
// (the caller has acquired it) and keeps its program from its first use until
// the GPU shut-down. Image row 0 is framebuffer row 0; nothing is flipped.
// Each returns false (logged) when the GPU could not do its part, leaving the
// image as it was for the read-backs.

// Clears the framebuffer to transparent black and draws the whole image into
// it premultiplied, in true (red, green, blue, alpha) order. The framebuffer
// stays bound.
bool drawImageToFramebuffer(GLuint framebuffer, SxImageRgbaBytes* image);

// The same for a region of the image (inclusive; null for the whole image),
// whose top-left corner lands at the framebuffer's origin.
bool drawImageRegionToFramebuffer(GLuint framebuffer, SxImageRgbaBytes* image, const SxFloatRect* region);

// Renders the texture through the un-premultiplying text into a temporary
// framebuffer of the image's size and reads it into the image (alpha, red,
// green, blue bytes). Pixels of alpha 0 come back as 0. The framebuffer
// argument is not used; afterwards framebuffer 0 is bound.
bool readFramebufferTexture(GLuint framebuffer, GLuint texture, SxImageRgbaBytes* image);

// The same without un-premultiplying: the colour stays as the framebuffer holds it.
bool readFramebufferTextureRaw(GLuint framebuffer, GLuint texture, SxImageRgbaBytes* image);

// The un-premultiplying pass of readFramebufferTexture into a new texture of
// width x height instead of main memory, for a GPU pass that follows: the
// texture holds exactly the bytes the read-back would give. 0 (logged) on
// failure. The caller deletes the texture.
GLuint unpremultiplyFramebufferTexture(GLuint texture, int width, int height);
// Reads a texture of the image's size into the image, its bytes as they are.
bool readTexture(GLuint texture, SxImageRgbaBytes* image);
