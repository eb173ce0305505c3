#pragma once

#include <GLES2/gl2.h>

// The texture set-up every GPU pass shares: linear filtering and clamping at
// the edges, RGBA bytes. Both expect the GL context current.

// Sets linear filtering and edge clamping on the texture bound to GL_TEXTURE_2D.
void setLinearClampedTexture();

// Generates a texture on the active texture unit, binds it, sets it up as
// above and uploads width x height RGBA bytes (rows packed by 4); null pixels
// only allocate it. The caller deletes it.
GLuint createLinearClampedTexture(int width, int height, const void* pixels);
