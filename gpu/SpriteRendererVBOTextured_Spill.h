#pragma once

#include "gpu/SpriteRendererVBOTextured.h"
#include "image/SxRgbaPixel.h"

// The batched renderer with light and colour spill, through which the painterly
// effects draw their strokes. With a canvas texture each dab is lit as a relief
// whose height is its own brush alpha, under one light (azimuth and elevation
// in degrees, strength, colour): brighter where the brush rises toward the
// light, darker where it falls away, whatever way the dab is turned. It also
// fades where the photograph's brightness under it differs from the dab's
// reference brightness (its first option), by spill: 0 leaves the dab alone,
// 1 removes it where the two differ by 0.61 or more. The dab conforms to the
// photo rather than mixing colours with it. Without a canvas the dabs are
// drawn as by the plain batched renderer.
//
// The photograph (not owned; null for none) may have any size: it is
// stretched over the target, each axis by its own ratio, also tile by tile.
// Without a photograph there is nothing to compare with and spill does nothing.
class SpriteRendererVBOTextured_Spill : public SpriteRendererVBOTextured
{
public:
    SpriteRendererVBOTextured_Spill(SpriteSheet* sheet, SxImageAlphaByte* canvas, float canvasScale,
                                    SxImageRgbaBytes* photoImage, float spill, float lightAzimuth,
                                    float lightElevation, float lightStrength, SxRgbaPixel lightColor);
    ~SpriteRendererVBOTextured_Spill() override;

    juce::String getVertexShaderText() override;
    juce::String getFragmentShaderText() override;
    juce::String getSpriteVertexShaderText() override;
    juce::String getSpriteFragmentShaderText() override;
    void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) override;
    void prepareSprite(Sprite* sprite) override;
    void finishRender(bool release) override;

    // The relief flatness the shader gets for a picture whose larger side is
    // scale x 1024 pixels: 10 / max((scale + 2) / 3 x lightStrength x 0.4, 0.001).
    static float normalizedHeightFor(float scale, float lightStrength);

    SxImageRgbaBytes* getPhotoImage() const noexcept { return photoImage; }

protected:
    bool beginTile(const SxFloatRect& tile, int targetWidth, int targetHeight) override;
    void endTile() override;

    float getSpill() const noexcept { return spill; }

private:
    GLint useTextureUniform = -1;
    float spill;
    float lightAzimuth;
    float lightElevation;
    float lightStrength;
    SxRgbaPixel lightColor;
    SxImageRgbaBytes* photoImage;
    GLuint photoTexture = 0;

    // The photograph (or the part of it) the current tile uses, and where a
    // fragment of the tile finds it: coordinate = fragment position x
    // mapping.xy + mapping.zw.
    SxImageRgbaBytes* tilePhoto = nullptr;
    SxImageRgbaBytes* tilePhotoCopy = nullptr;
    float photoMapping[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The light uniforms of the lit dab texts: the light's direction (azimuth and
// elevation in degrees), its colour, the relief flatness, both adjusters 1,
// and the sheet image's size for the relief's steps.
void setupDabLight(GLProgram* program, const SpriteSheet* sheet, float normalizedHeight, float lightAzimuth,
                   float lightElevation, SxRgbaPixel lightColor);
