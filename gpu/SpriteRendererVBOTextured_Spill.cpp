/*
 * Lights batched dabs and weakens them where a photograph disagrees with them, by feeding light,
 * spill and photo uniforms to the lit shader texts. For a tiled render, beginTile chooses the
 * photo pixels under the tile and the mapping to them, setupUniforms uploads those pixels to
 * texture unit 5, and endTile drops the cut-out. A per-sprite render has no tile, so setupUniforms
 * falls back to the whole photograph. The texture outlives the tile and goes when it is replaced
 * or when finishRender is told to release.
 */
#include "gpu/SpriteRendererVBOTextured_Spill.h"

#include <algorithm>
#include <cmath>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/Sprite.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLight.h"

SpriteRendererVBOTextured_Spill::SpriteRendererVBOTextured_Spill(SpriteSheet* spriteSheet,
                                                                 SxImageAlphaByte* canvasImage, float scaleOfCanvas,
                                                                 SxImageRgbaBytes* photo, float spillStrength,
                                                                 float azimuth, float elevation, float strength,
                                                                 SxRgbaPixel colour)
    : SpriteRendererVBOTextured(spriteSheet, canvasImage, scaleOfCanvas),
      spill(spillStrength),
      lightAzimuth(azimuth),
      lightElevation(elevation),
      lightStrength(strength),
      lightColor(colour),
      photoImage(photo)
{
}

SpriteRendererVBOTextured_Spill::~SpriteRendererVBOTextured_Spill()
{
    // Covers a tile that was begun but not ended. The photograph itself is not owned and is left
    // alone.
    if (tilePhotoCopy != nullptr)
        tilePhotoCopy->release();
}

juce::String SpriteRendererVBOTextured_Spill::getVertexShaderText()
{
    // The lit text needs each dab's turn, which the canvas vertex text does not pass on.
    return canvas != nullptr ? juce::String(spillVertexText) : SpriteRendererVBOTextured::getVertexShaderText();
}

juce::String SpriteRendererVBOTextured_Spill::getFragmentShaderText()
{
    return canvas != nullptr ? shaderTextOf(spillFragmentText) : juce::String(batchedBrushFragmentText);
}

juce::String SpriteRendererVBOTextured_Spill::getSpriteVertexShaderText()
{
    return brushVertexText;
}

juce::String SpriteRendererVBOTextured_Spill::getSpriteFragmentShaderText()
{
    return canvas != nullptr ? spillLitFragmentText : brushFragmentText;
}

void setupDabLight(GLProgram* program, const SpriteSheet* sheet, float normalizedHeight, float lightAzimuth,
                   float lightElevation, SxRgbaPixel lightColor)
{
    // Only the direction is taken from this light, so its white is a filler; the real colour goes
    // to the shader separately through lightColor.
    const SxLight light = SxLight::fromDegrees(lightAzimuth, lightElevation, SxRgbaPixel::fromWord(0xffffffffu));
    float colour[4];
    Sprite::colourToVector(lightColor, colour);
    glUniform4fv(program->uniformIndex("lightColor"), 1, colour);
    glUniform3f(program->uniformIndex("lightNormal"), light.direction[0], light.direction[1], light.direction[2]);
    glUniform1f(program->uniformIndex("normalizedHeight"), normalizedHeight);
    glUniform1f(program->uniformIndex("lightAdjuster"), 1.0f);
    glUniform1f(program->uniformIndex("shadowAdjuster"), 1.0f);
    const SxImageRgbaBytes* sheetImage = sheet != nullptr ? sheet->getImage() : nullptr;
    // Without a sheet or an image the size falls back to 1 x 1 rather than 0.
    glUniform2f(program->uniformIndex("u_brush_tex_resolution"),
                sheetImage != nullptr ? float(sheetImage->getWidth()) : 1.0f,
                sheetImage != nullptr ? float(sheetImage->getHeight()) : 1.0f);
}

float SpriteRendererVBOTextured_Spill::normalizedHeightFor(float pictureScale, float strength)
{
    // Scale 1 with strength 0.5 gives h = 0.2 and a result of 50; scale 4 doubles h to 0.4 and
    // halves the result to 25. The floor keeps strength 0 from dividing by zero.
    const float h = std::max((pictureScale + 2.0f) / 3.0f * strength * 0.4f, 0.001f);
    return 2550.0f / h / 255.0f;
}

// A tile begun here must be ended before the next begins, because tilePhotoCopy is overwritten
// without releasing what it held.
bool SpriteRendererVBOTextured_Spill::beginTile(const SxFloatRect& tile, int targetWidth, int targetHeight)
{
    SpriteRendererVBOTextured::beginTile(tile, targetWidth, targetHeight);
    tilePhoto = photoImage;
    photoMapping[0] = photoMapping[1] = photoMapping[2] = photoMapping[3] = 0.0f;
    if (photoImage == nullptr || photoImage->getData() == nullptr || photoImage->getWidth() <= 0
        || photoImage->getHeight() <= 0)
    {
        // Still a success: setupUniforms finds no usable photograph either and sets spill to 0, so
        // the dabs are drawn without the comparison.
        tilePhoto = nullptr;
        return true;
    }
    const float W = float(targetWidth), H = float(targetHeight);
    const float pw = float(photoImage->getWidth()), ph = float(photoImage->getHeight());
    // Tile edges are inclusive, so a tile over the whole target ends at W - 1 and H - 1. The
    // photograph is then used directly, without a copy; its own size drops out because texture
    // coordinates run from 0 to 1.
    const bool whole = tile.left == 0.0f && tile.top == 0.0f && tile.right == W - 1.0f && tile.bottom == H - 1.0f;
    if (whole)
    {
        photoMapping[0] = 1.0f / W;
        photoMapping[1] = 1.0f / H;
        return true;
    }
    // The photograph's part under the tile, each axis by its own ratio, with
    // one texel more on each side for the filtering, kept inside the photo.
    const float fromX = tile.left * pw / W, toX = (tile.right + 1.0f) * pw / W;
    // Example across: target 1000 wide, photo 2000, tile 500 to 999. fromX is 1000 and toX 2000,
    // so left is 999, right is held at 1999 and partWidth is 1001.
    const float fromY = tile.top * ph / H, toY = (tile.bottom + 1.0f) * ph / H;
    const int left = std::clamp(int(std::floor(fromX)) - 1, 0, int(pw) - 1);
    const int right = std::clamp(int(std::ceil(toX)) + 1, 0, int(pw) - 1);
    const int top = std::clamp(int(std::floor(fromY)) - 1, 0, int(ph) - 1);
    const int bottom = std::clamp(int(std::ceil(toY)) + 1, 0, int(ph) - 1);
    const int partWidth = right - left + 1, partHeight = bottom - top + 1;

    // This reference belongs to the renderer until endTile or the destructor releases it.
    tilePhotoCopy = new SxImageRgbaBytes(partWidth, partHeight);
    tilePhotoCopy->copyRectFrom(photoImage, SxFloatRect(float(left), float(top), float(right), float(bottom)),
                                SxStrokePoint(0.0f, 0.0f));
    tilePhoto = tilePhotoCopy;
    // Scale and offset are in units of the cut-out, with positions counted from the tile's corner.
    // In the example the scale is 2 / 1001 and the offset 1 / 1001: position 0 lands one texel in,
    // past the extra one, and position 500 lands on 1.
    photoMapping[0] = pw / (W * float(partWidth));
    photoMapping[1] = ph / (H * float(partHeight));
    photoMapping[2] = (fromX - float(left)) / float(partWidth);
    photoMapping[3] = (fromY - float(top)) / float(partHeight);
    return true;
}

void SpriteRendererVBOTextured_Spill::endTile()
{
    if (tilePhotoCopy != nullptr)
        tilePhotoCopy->release();
    tilePhotoCopy = nullptr;
    // With no tile photo set, a later per-sprite render sees the whole photograph again.
    tilePhoto = nullptr;
    SpriteRendererVBOTextured::endTile();
}

void SpriteRendererVBOTextured_Spill::setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer)
{
    SpriteRendererVBOTextured::setupUniforms(target, createFramebuffer);
    if (program == nullptr)
        return;

    setupDabLight(program, sheet, normalizedHeightFor(scale, lightStrength), lightAzimuth, lightElevation, lightColor);

    // A per-sprite render is not tiled: it sees the whole photograph.
    SxImageRgbaBytes* photo = tilePhoto != nullptr ? tilePhoto : photoImage;
    const bool withPhoto = photo != nullptr && photo->getData() != nullptr && photo->getWidth() > 0
                           && photo->getHeight() > 0;
    // Uploaded only on a call that also creates the framebuffer; calls without it bind the texture
    // already made.
    if (withPhoto && createFramebuffer)
    {
        // The texture of an earlier tile or render must go first, or its name would be lost on the
        // next assignment.
        if (photoTexture != 0)
            glDeleteTextures(1, &photoTexture);
        // Unit 5 is selected before the texture is created, so the binding work here does not
        // disturb the units in use for other textures.
        glActiveTexture(GL_TEXTURE5);
        photoTexture = createLinearClampedTexture(photo->getWidth(), photo->getHeight(), photo->getData());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (withPhoto)
    {
        glActiveTexture(GL_TEXTURE5);
        glUniform1i(program->uniformIndex("u_origImage"), 5);
        glBindTexture(GL_TEXTURE_2D, photoTexture);
        glUniform2f(program->uniformIndex("u_origImageTextureResolution"), float(photo->getWidth()),
                    float(photo->getHeight()));
        float mapping[4] = {photoMapping[0], photoMapping[1], photoMapping[2], photoMapping[3]};
        if (tilePhoto == nullptr && target != nullptr) // the per-sprite render: the whole target
        {
            // photoMapping describes a tile, so it is replaced here by one that stretches the
            // photograph over the whole target.
            mapping[0] = 1.0f / float(target->getWidth());
            mapping[1] = 1.0f / float(target->getHeight());
            mapping[2] = mapping[3] = 0.0f;
        }
        glUniform4fv(program->uniformIndex("u_origImageMapping"), 1, mapping);
    }
    // Kept for prepareSprite, which then needs no lookup by name for each sprite. Until this has
    // run it is -1, a location GL ignores.
    useTextureUniform = program->uniformIndex("u_useTexture");
    // Without a photograph nothing is bound for the comparison, so spill must be 0 whatever was
    // asked for.
    glUniform1f(program->uniformIndex("u_spill"), withPhoto ? spill : 0.0f);
}

void SpriteRendererVBOTextured_Spill::prepareSprite(Sprite* sprite)
{
    if (sprite != nullptr)
        glUniform1f(useTextureUniform, sprite->getTextureStrength());
}

void SpriteRendererVBOTextured_Spill::finishRender(bool release)
{
    SpriteRendererVBOTextured::finishRender(release);
    if (release && photoTexture != 0)
    {
        glDeleteTextures(1, &photoTexture);
        // Zero marks the texture as gone, so neither a second finishRender nor the next
        // setupUniforms deletes the name again.
        photoTexture = 0;
    }
}
