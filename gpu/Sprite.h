#pragma once

#include <GLES2/gl2.h>

#include "image/SxRgbaPixel.h"

class GLProgram;
class SpriteSheet;
class SxImageRgbaBytes;

// One brush dab: a textured quad cut from one frame of a sprite sheet, placed
// by a position (its top-left corner in target pixels) and a size, turned by
// orientation radians about its centre shifted by the pivot offset, tinted by
// one or two colours and faded by an opacity. Sprites are plain data; the
// batched renderers read the fields, the per-sprite renderers call draw. A
// sprite owns nothing.
class Sprite
{
public:
    Sprite() = default;
    virtual ~Sprite() = default;

    // Position and size times factor; pivot offset, origin and orientation stay.
    virtual void scaleBy(float factor);
    virtual void setTextureStrength(float strength) { textureStrength = strength; }
    virtual float getTextureStrength() const { return textureStrength; }
    virtual void setExtraParameters(const float (&values)[6]);
    virtual void setOptions(float a, float b, float c);

    void setPivot(float x, float y) { pivotX = x; pivotY = y; }
    void setPosition(float x, float y) { positionX = x; positionY = y; }
    void setOrientation(float radians) { orientation = radians; }
    void setOrigin(float x, float y) { originX = x; originY = y; }
    void setSize(float w, float h) { width = w; height = h; }
    void setColor(SxRgbaPixel c) { colour = c; }
    void setColor2(SxRgbaPixel c) { colour2 = c; }
    void setOpacity(float value) { opacity = value; }

    // Shows frame index of the sheet: the texture coordinates of the frame's
    // corners (left, top), (right, top), (right, bottom), (left, bottom). An
    // index the sheet does not have gives coordinates of 0: nothing of the
    // sheet is shown for it.
    void setSheetFrame(SpriteSheet& sheet, int index);

    // Draws the sprite with the caller's current program: sets the per-sprite
    // uniforms and issues one draw, from client-side arrays or (useSheetBuffers)
    // from the sheet's vertex and index buffers, which the caller has bound.
    // Program, target and textureUniform are not used.
    void draw(GLProgram* program, SxImageRgbaBytes* target, SpriteSheet* sheet, int positionAttribute,
              int texCoordAttribute, int modelMatrixUniform, int textureUniform, int colorUniform, int color2Uniform,
              int opacityUniform, int positionUniform, int optionsUniform, bool useSheetBuffers);

    // The model matrix of the per-sprite draw (column-major 4 x 4); with a
    // sheet frame's size (fw, fh above 0) the sheet's quad is scaled to the sprite.
    void getModelMatrix(float out[16], int frameWidth, int frameHeight) const;

    // (red, green, blue, alpha) / 255, as the shaders take colours.
    static void colourToVector(SxRgbaPixel colour, float out[4]);

    float pivotX = 0.0f, pivotY = 0.0f;
    float positionX = 0.0f, positionY = 0.0f;
    float orientation = 0.0f;
    float originX = 0.0f, originY = 0.0f;
    float width = 0.0f, height = 0.0f;
    SxRgbaPixel colour{255, 0, 0, 0};
    SxRgbaPixel colour2{0, 0, 0, 0};
    float opacity = 1.0f;
    float textureStrength = 0.0f;
    float extraParameters[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    float options[3] = {0.0f, 0.0f, 0.0f};
    float textureCoordinates[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int frameIndex = 0;
};
