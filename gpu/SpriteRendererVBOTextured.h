#pragma once

#include "gpu/SpriteRenderer.h"

class SxImageAlphaByte;

// The renderer through which the painting effects draw their brush strokes.
// The target is cut into tiles no larger than the GPU allows (and at most 4000
// pixels a side); each tile is drawn with every sprite of the list in batches
// of at most 2000 sprites per draw call, each sprite's placement, colour,
// opacity and options travelling as vertex attributes. An optional canvas
// texture (an alpha image repeated over the picture, one texel per
// canvasScale picture pixels) shapes each dab's alpha by its texture strength.
//
// Tiles have no margin: a dab that crosses a seam is drawn in both tiles, each
// part clipped by its own framebuffer, and the canvas grain runs on across the
// seam. During a tiled render the sprites' positions are shifted by the tile's
// corner; afterwards every sprite has exactly its position of before, so the
// list must not be used elsewhere meanwhile. Whatever the target held before
// is replaced (by the start image when one is given, else by transparency).
class SpriteRendererVBOTextured : public SpriteRenderer
{
public:
    static constexpr int batchLimit = 2000;
    static constexpr int largestTile = 16384; // the GL maximum caps it

    SpriteRendererVBOTextured(SpriteSheet* sheet, SxImageAlphaByte* canvas, float canvasScale);
    ~SpriteRendererVBOTextured() override;

    // The whole list, tiled, made and released within the call: width, height,
    // createFramebuffer, release, the fractions and erase are not used.
    bool renderSprites(SxImageRgbaBytes* target, SpriteList* sprites, int width, int height, bool greyScale,
                       SxImageRgbaBytes* startImage, bool createFramebuffer, bool release, float fromFraction,
                       float toFraction, bool erase) override;

    juce::String getVertexShaderText() override;
    juce::String getFragmentShaderText() override;
    void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) override;
    void finishRender(bool release) override;

    virtual bool renderTiled(SxImageRgbaBytes* target, SpriteList* sprites, bool greyScale,
                             SxImageRgbaBytes* startImage);
    // One framebuffer of the target's size, the sprites of the fraction range
    // drawn in batches; with release the result is read back into the target.
    virtual bool drawBatched(SxImageRgbaBytes* target, SpriteList* sprites, bool greyScale,
                             SxImageRgbaBytes* startImage, bool createFramebuffer, bool release, float fromFraction,
                             float toFraction);

    // The tile edge for the GPU's limit: min(largest texture, 4000).
    static int getTileEdge();
    // With keep set, a render of one tile leaves its result on the GPU
    // instead of reading it back: takeResultTexture then gives a texture of
    // the bytes the read-back would have written (the target is not
    // written), for a GPU pass that follows. A tiled render, or one whose
    // texture could not be made, reads back as usual (takeResultTexture 0).
    void setKeepResultOnGpu(bool keep) noexcept { keepResultOnGpu = keep; }
    // The kept texture, now the caller's to delete (with the context
    // current); 0 when there is none.
    GLuint takeResultTexture() noexcept;

    // The number of sprites of each batch of the last render, in order.
    const std::vector<int>& getLastBatchSizes() const noexcept { return batchSizes; }
    SxImageAlphaByte* getCanvas() const noexcept { return canvas; }

protected:
    // Called around each tile's drawBatched with the tile's rectangle in the
    // target (the whole target when it is one tile).
    virtual bool beginTile(const SxFloatRect& tile, int targetWidth, int targetHeight);
    virtual void endTile() {}

    SxImageAlphaByte* canvas = nullptr;
    float canvasScale = 1.0f;
    GLuint canvasTexture = 0;
    float tileOriginX = 0.0f;
    float tileOriginY = 0.0f;
    std::vector<int> batchSizes;
    bool keepResultOnGpu = false;
    bool drawingWholeTarget = false;
    GLuint resultTexture = 0;
};

// The canvas set-up the canvas renderers share: with createFramebuffer the
// canvas (an alpha image) is uploaded as a grey texture on unit 2 into
// texture (replacing the one there); the texture is bound there and the
// program's u_canvasTexture, u_canvasTextureResolution and
// u_canvasTextureScale set. Nothing without a canvas or program.
void setupCanvasTexture(GLProgram* program, const SxImageAlphaByte* canvas, float canvasScale, GLuint& texture,
                        bool createFramebuffer);
