/*
 * Turns one sprite's fields into a drawn quad. setSheetFrame works out ahead of time the texture
 * coordinates, as fractions of the sheet's size, and records the frame index; draw then builds the
 * model matrix, sends the per-sprite uniforms and issues one indexed draw of two triangles.
 * Client-side drawing uses the stored coordinates, while drawing from the sheet's buffers uses the
 * stored frame index to find its quad.
 */
#include "gpu/Sprite.h"

#include <cmath>
#include <cstdint>

#include "foundation/SxVectorMath.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageRgbaBytes.h"

void Sprite::scaleBy(float factor)
{
    positionX *= factor;
    positionY *= factor;
    width *= factor;
    height *= factor;
}

void Sprite::setExtraParameters(const float (&values)[6])
{
    for (int i = 0; i < 6; ++i)
        extraParameters[i] = values[i];
}

void Sprite::setOptions(float a, float b, float c)
{
    options[0] = a;
    options[1] = b;
    options[2] = c;
}

void Sprite::setSheetFrame(SpriteSheet& sheet, int index)
{
    // Stored even when the sheet lacks the frame, so draw checks the index again before it uses
    // the sheet's buffers.
    frameIndex = index;
    const SxImageRgbaBytes* image = sheet.getImage();
    if (!sheet.isValidFrameIndex(index) || image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
    {
        for (float& c : textureCoordinates)
            c = 0.0f;
        return;
    }
    const SxFloatRect& r = sheet.getFrame(index).rectangle;
    const float W = static_cast<float>(image->getWidth()), H = static_cast<float>(image->getHeight());
    // Pixel edges become fractions of the sheet: with a width of 256 a left edge of 64 gives 0.25.
    const float l = r.left / W, t = r.top / H, rr = r.right / W, b = r.bottom / H;
    const float coordinates[8] = {l, t, rr, t, rr, b, l, b};
    for (int i = 0; i < 8; ++i)
        textureCoordinates[i] = coordinates[i];
}

void Sprite::colourToVector(SxRgbaPixel c, float out[4])
{
    out[0] = c.red / 255.0f;
    out[1] = c.green / 255.0f;
    out[2] = c.blue / 255.0f;
    out[3] = c.alpha / 255.0f;
}

// A vertex is scaled first (given a frame size), then shifted so that the pivot lies at 0, turned,
// and shifted back together with the position. With width 40 and pivotX 5 the turning point is 25
// pixels from the left edge.
void Sprite::getModelMatrix(float out[16], int frameWidth, int frameHeight) const
{
    const float cx = width * 0.5f + pivotX, cy = height * 0.5f + pivotY;
    Mat4 m, step;
    mat4Translation(&m, cx + positionX, cy + positionY, 0.0f);
    if (std::fabs(static_cast<double>(orientation)) > 0.00001)
        mat4Multiply(&m, &m, mat4RotationZ(&step, orientation));
    mat4Multiply(&m, &m, mat4Translation(&step, -cx, -cy, 0.0f));
    // The sheet's quad has the size of its frame, so a 64 pixel wide frame shown by a 32 pixel
    // wide sprite is scaled by 0.5.
    if (frameWidth > 0 && frameHeight > 0)
        mat4Multiply(&m, &m, mat4Scaling(&step, width / float(frameWidth), height / float(frameHeight), 0.0f));
    for (int i = 0; i < 16; ++i)
        out[i] = m.m[i];
}

void Sprite::draw(GLProgram*, SxImageRgbaBytes*, SpriteSheet* sheet, int positionAttribute, int texCoordAttribute,
                  int modelMatrixUniform, int, int colorUniform, int color2Uniform, int opacityUniform,
                  int positionUniform, int optionsUniform, bool useSheetBuffers)
{
    int frameWidth = 0, frameHeight = 0;
    if (useSheetBuffers)
    {
        // The sheet's quad of a frame it does not have, or of one without
        // pixels, cannot be scaled to the sprite: nothing is drawn.
        if (sheet == nullptr || !sheet->isValidFrameIndex(frameIndex))
            return;
        const SxFloatRect& r = sheet->getFrame(frameIndex).rectangle;
        // The frame's edges are inclusive pixels: left 0 and right 63 make 64.
        frameWidth = static_cast<int>(r.right - r.left + 1.0f);
        frameHeight = static_cast<int>(r.bottom - r.top + 1.0f);
        if (frameWidth < 1 || frameHeight < 1)
            return;
    }
    float matrix[16];
    getModelMatrix(matrix, frameWidth, frameHeight);

    float vector[4];
    glUniform1f(opacityUniform, opacity);
    colourToVector(colour, vector);
    glUniform4fv(colorUniform, 1, vector);
    colourToVector(colour2, vector);
    glUniform4fv(color2Uniform, 1, vector);
    glUniform3fv(optionsUniform, 1, options);
    glUniformMatrix4fv(modelMatrixUniform, 1, GL_FALSE, matrix);
    glUniform2f(positionUniform, positionX, positionY);

    if (useSheetBuffers)
    {
        // firstIndex counts 32-bit indices, while GL takes a byte offset into the bound index
        // buffer: 12 becomes 48.
        const auto offset = static_cast<std::uintptr_t>(4 * sheet->getFrame(frameIndex).firstIndex);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        return;
    }
    // The corners run in the same order as textureCoordinates. Both arrays are client memory, so
    // GL_ARRAY_BUFFER must be unbound, or GL would take the pointers for buffer offsets. A local
    // array is enough because glDrawElements reads it before it returns.
    const GLfloat positions[8] = {originX, originY, originX + width, originY, originX + width, originY + height,
                                  originX, originY + height};
    static const GLubyte quadIndices[6] = {0, 1, 2, 2, 3, 0};
    glVertexAttribPointer(static_cast<GLuint>(positionAttribute), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(static_cast<GLuint>(texCoordAttribute), 2, GL_FLOAT, GL_FALSE, 0, textureCoordinates);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, quadIndices);
}
