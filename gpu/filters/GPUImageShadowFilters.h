#pragma once

#include "foundation/SxGeometry.h"
#include "foundation/SxSmartPtr.h"
#include "gpu/GPUImageTextureSamplingFilter.h"

class SxImageRgbaBytes;
class SxShading;
struct SxFloatPlane;

// Filters that turn a height field into a depth texture and draw the shadow
// one light of a light set casts across it: shadow amount (0..1) in the red
// byte of the output, alpha 255. The shadow-paper filters march from each
// pixel toward the light over the depth image; the drop shadow lays the
// raised subject's silhouette one displacement away from the light. The filter's input only gives the size; the
// depth image (the field mapped to 0..255 in red, a second field in green)
// is uploaded on texture unit 4 for each draw.
//
// The depth mapping and the shadow length come from the field's value range
// and size. A tile of a larger field takes the whole field's (setWholeField,
// before the set-up), so that every tile maps the same heights to the same
// depths and throws shadows of the same length; without it the plane given
// to the set-up is the whole field. A flat field maps to depth 0 and casts
// no shadow.
//
// The set-up returns false (nothing set up) when lightIndex names no light of
// the shading, or the program could not be built.
class GPUImageShadowFilter : public GPUImageTextureSamplingFilter
{
public:
    void deleteOutputTexture() override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;

    // The whole field's range (x lowest, y highest) and size.
    void setWholeField(SxStrokePoint range, SxStrokePoint size);

    const SxImageRgbaBytes* getDepthImage() const noexcept { return depthImage.get(); }
    // The shadow height the set-up gave getShadowOffset, and the offset.
    float getShadowHeight() const noexcept { return shadowHeight; }
    SxStrokePoint getShadowDisplacement() const noexcept { return displacement; }
    // depthScaler of the program (0.01, or for the dual-depth filter f).
    float getDepthScaler() const noexcept { return depthScaler; }

protected:
    struct FieldExtent
    {
        float lowest = 0.0f;
        float range = 0.0f;
        SxStrokePoint size;
    };
    // The whole field's range and size: setWholeField's, else the plane's.
    FieldExtent extentOf(const SxFloatPlane& plane) const;
    // Maps plane (and second, at plane's columns and rows) into the depth
    // image.
    void buildDepthImage(const SxFloatPlane& plane, const SxFloatPlane* second, const FieldExtent& extent);
    bool setDisplacement(const SxShading& shading, int lightIndex, float height);
    // Builds the program from the stored text (the token replaced) and
    // finds and uploads the uniforms.
    bool initShadowProgram(const juce::String& fragmentText);
    void uploadShadowUniforms();

    SxHeld<SxImageRgbaBytes> depthImage;
    GLint depthImageTextureUniform = -1;
    GLuint depthTexture = 0;
    bool wholeFieldGiven = false;
    SxStrokePoint wholeRange, wholeSize;
    float shadowHeight = 0.0f;
    SxStrokePoint displacement;
    float depthScaler = 0.01f;
    float closenessCheck = 0.0f;
    float closenessAccuracy = 0.0f;
};

class GPUImageRenderShadowPaper : public GPUImageShadowFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageRenderShadowPaper"; }
    // Shadow height range x 0.1 x depthScale.
    virtual bool setDepthPlane(const SxFloatPlane& plane, const SxShading& shading, int lightIndex,
                               float depthScale);
};

class GPUImageRenderShadowPaperDualDepth : public GPUImageShadowFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageRenderShadowPaperDualDepth"; }
    // Both planes mapped with the first's range; secondPlane at least as
    // large as plane (false otherwise). Shadow height range x 0.021568628 x
    // depthScale x sizeFactor; the march takes int(1 / f) steps of one depth
    // level f = (range / 255) / range.
    virtual bool setDepthPlanes(const SxFloatPlane& plane, const SxFloatPlane& secondPlane, const SxShading& shading,
                                int lightIndex, float depthScale, float sizeFactor);
    // int(1 / f) for the range (255 levels for a flat field).
    static int marchLengthFor(float range);
};

class GPUImageDropShadow : public GPUImageShadowFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageDropShadow"; }
    // Shadow height range x 0.1 x depthScale x (max(field width, height) / 1024).
    virtual bool setDepthPlane(const SxFloatPlane& plane, const SxShading& shading, int lightIndex,
                               float depthScale);
};
