#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <GLES2/gl2.h>

class Sprite;
class SpriteSheet;
class SxImageRgbaBytes;

// Draws a list of brush dabs (sprites cut from one sprite sheet), in list
// order, over an offscreen framebuffer of the target's size and reads the
// result back into the target, un-premultiplied. Sprite coordinates are target
// pixels, row 0 at the top. Every dab is painted in its sprite's colour,
// shaped by the alpha of its sheet frame; dabs are laid "over" each other
// premultiplied.
//
// A render either makes the framebuffer (createFramebuffer) or adds to the one
// an earlier unreleased render kept (then the target must have the size that
// render had); startImage, when given, is laid in first, otherwise a new
// framebuffer starts transparent. releaseFramebuffer deletes it at the end.
// The sheet's image (red, green, blue, alpha bytes, as a sheet keeps it) is
// uploaded on the first render and kept until the sheet changes.
//
// Each render runs inside its own acquire and release of the GL context; the
// caller serialises the calls (the GPU render lock). A render returns false
// (logged) when the GPU could not do it; the target is then left as it was.
class BrushRenderer
{
public:
    static constexpr GLuint noFramebuffer = 0xffffffffu;

    explicit BrushRenderer(SpriteSheet* sheet);
    virtual ~BrushRenderer();
    BrushRenderer(const BrushRenderer&) = delete;
    BrushRenderer& operator=(const BrushRenderer&) = delete;

    // Uses another sheet from the next render on. A sheet other than the one
    // in use (told apart by its serial, not its address) drops the cached
    // brush texture; the same sheet keeps it.
    virtual void setSpriteSheet(SpriteSheet* sheet);
    virtual SpriteSheet* getSpriteSheet() const { return spriteSheet; }

    virtual bool renderSprites(SxImageRgbaBytes* target, const std::vector<Sprite*>* sprites,
                               SxImageRgbaBytes* startImage, bool createFramebuffer, bool releaseFramebuffer);

private:
    SpriteSheet* spriteSheet = nullptr;
    std::uint64_t sheetSerial = 0;
    int width = 0, height = 0;
    GLuint framebuffer = noFramebuffer;
    GLuint framebufferTexture = 0;
    GLuint brushTexture = 0;
};

// As BrushRenderer, with every dab taking the colour of a source image at the
// same pixel (the source is stretched over the whole target; callers pass one
// of the target's size, in its own alpha, red, green, blue order) and the
// sprite's opacity times the frame's alpha. The brush and source textures
// are made in every render and deleted at its end.
class BrushRendererSrcCopy
{
public:
    static constexpr GLuint noFramebuffer = BrushRenderer::noFramebuffer;

    explicit BrushRendererSrcCopy(SpriteSheet* sheet) : spriteSheet(sheet) {}
    virtual ~BrushRendererSrcCopy();
    BrushRendererSrcCopy(const BrushRendererSrcCopy&) = delete;
    BrushRendererSrcCopy& operator=(const BrushRendererSrcCopy&) = delete;

    virtual bool renderSprites(SxImageRgbaBytes* target, SxImageRgbaBytes* source, const std::vector<Sprite*>* sprites,
                               SxImageRgbaBytes* startImage, bool createFramebuffer, bool releaseFramebuffer);

private:
    SpriteSheet* spriteSheet = nullptr;
    int width = 0, height = 0;
    GLuint framebuffer = noFramebuffer;
    GLuint framebufferTexture = 0;
};

// Whether the image has pixels to draw into: a size and its data.
bool imageHasPixels(const SxImageRgbaBytes* image);

// A size x size sheet of one frame, "Brush", over the whole image: opaque
// white with the alpha of a round dab of that diameter, softness 1 and
// opacity 1 (SxBrush). The sheet owns its image.
std::unique_ptr<SpriteSheet> makeRoundDabSheet(int size);
