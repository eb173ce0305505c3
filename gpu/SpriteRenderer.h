#pragma once

#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>
#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"
#include "gpu/SpriteSheet.h"

class GLProgram;
class Sprite;
class SxImageRgbaBytes;

// The sprites of one render, in drawing order. Null entries are skipped.
using SpriteList = std::vector<Sprite*>;

// The base of the sprite renderers: draws a list of sprites cut from one
// sprite sheet into an offscreen framebuffer of the target's size and reads
// the result back into the target. The base draws sprite by sprite (one draw
// call each, Sprite::draw); the batched renderers replace the whole-list
// render and keep the in-bounds per-sprite render.
//
// greyScale selects, despite its name, the coloured dab (the sprite's colour
// shaped by the brush alpha) when true and the grey brush mask when false.
// Dabs are laid over each other premultiplied (or, with erase, scale what is
// there by one minus their alpha). A render either makes the framebuffer and
// brush texture (createFramebuffer) or adds to those of an earlier render that
// was not released; release reads the result back and deletes them.
//
// Programs are built once per run for each pair of texts and kept. Every
// render runs inside its own acquire and release of the GL context; the caller
// holds the GPU render lock (ScopedGpuRender). A render returns false
// (logged) when the GPU could not do it; the target is then left as it was.
class SpriteRenderer
{
public:
    static constexpr GLuint noName = 0xffffffffu;

    explicit SpriteRenderer(SpriteSheet* sheet);
    virtual ~SpriteRenderer();
    SpriteRenderer(const SpriteRenderer&) = delete;
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    // Draws sprites start .. end - 1 of the list (the fractions of its length,
    // truncated; 0 and 1 meaning its ends) into a width x height framebuffer.
    virtual bool renderSprites(SxImageRgbaBytes* target, SpriteList* sprites, int width, int height, bool greyScale,
                               SxImageRgbaBytes* startImage, bool createFramebuffer, bool release,
                               float fromFraction, float toFraction, bool erase);
    // Draws every sprite one by one and, for a coloured render that is not
    // released, reads back only the area the sprites cover, which it returns
    // in bounds (clipped to the target).
    virtual bool renderSpritesInBounds(SxImageRgbaBytes* target, SpriteList* sprites, int width, int height,
                                       bool greyScale, SxImageRgbaBytes* startImage, SxFloatRect* bounds,
                                       bool createFramebuffer, bool release, bool erase);

    virtual juce::String getVertexShaderText();
    virtual juce::String getFragmentShaderText();
    // The texts of the in-bounds render: the base returns the two above.
    virtual juce::String getSpriteVertexShaderText();
    virtual juce::String getSpriteFragmentShaderText();
    // Hook after the standard uniforms are set.
    virtual void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) {}
    // Hook before each sprite of a per-sprite render is drawn.
    virtual void prepareSprite(Sprite* sprite) {}
    // Hook at the very end of a render.
    virtual void finishRender(bool release) {}
    // The sheet's quads as static buffers, for Sprite::draw with the sheet's buffers.
    virtual void uploadBuffers(const std::vector<SpriteSheet::Vertex>& vertexList,
                               const std::vector<std::uint32_t>& indexList);
    virtual void setUsesSecondColor(bool uses) { usesSecondColor = uses; }

    // The range of a list of count sprites that the fractions select.
    static void getSpriteRange(int count, float fromFraction, float toFraction, int& start, int& end);

    float getScale() const noexcept { return scale; }
    bool getUsesSecondColor() const noexcept { return usesSecondColor; }
    GLProgram* getProgram() const noexcept { return program; }

protected:
    // The kept program of these texts with these attributes bound in order,
    // made current; null (logged) when it does not build.
    GLProgram* useProgram(const juce::String& vertexText, const juce::String& fragmentText,
                          const juce::StringArray& attributes);
    // Uploads the sheet image as the brush texture on unit 4 (or, without
    // createFramebuffer, hands the sheet the texture made before).
    void prepareBrushTexture(bool createFramebuffer);
    // glReadPixels of the framebuffer's bytes as they are into the target's
    // top-left width x height pixels.
    bool readRawInto(SxImageRgbaBytes* target, int width, int height);
    void deleteFramebufferObjects();
    // Makes the render's framebuffer current: with createFramebuffer a new one
    // of width x height (replacing one that an unreleased earlier render
    // kept), otherwise the one kept. missing (logged) when there is none to
    // add to; failed when a new one cannot be made.
    enum class FramebufferState
    {
        ready,
        failed,
        missing
    };
    FramebufferState bindTargetFramebuffer(bool createFramebuffer, int width, int height);

    GLProgram* program = nullptr;
    SpriteSheet* sheet = nullptr;
    GLuint vertexBuffer = noName;
    GLuint indexBuffer = noName;
    GLuint framebuffer = noName;
    GLuint reserved = noName;
    GLuint outputTexture = 0;
    GLuint sheetTexture = 0;
    float scale = 0.0f;
    bool usesSecondColor = false;

private:
    bool drawOneByOne(SxImageRgbaBytes* target, SpriteList* sprites, int width, int height, bool greyScale,
                      SxImageRgbaBytes* startImage, SxFloatRect* bounds, bool createFramebuffer, bool release,
                      int start, int end, bool erase);
};

// A framebuffer with a width x height texture attached as its colour. Both
// names are 0 when they could not be made; the framebuffer stays bound. False
// when the framebuffer is not complete.
bool createFramebufferWithTexture(GLuint* framebuffer, GLuint* texture, int width, int height);

// Drops the GL errors raised so far.
void clearGLError();
