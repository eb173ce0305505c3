#pragma once

#include <memory>

#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Filters that follow the lines of a tensor image (computeTensorAnglesGpu's
// output): the tensor image is uploaded on texture unit 4 for each render and
// deleted after it. The line length (steps each side, int(length), at least
// 1) and the document scale (pixels a step) are written into the program text.
//
// A tensor image that covers only part of the image, or has another size, is
// placed by setTensorMapping: tensor texture coordinate = image texture
// coordinate x scale + offset (identity by default: the tensor covers the
// image whatever its size).
//
//   GPUImageAnisotropicSmooth  averages along the edge direction;
//   GPUImageEdgeFlow           alternates that with a sharpening step across
//                              the edge, giving clean lines along contours;
//   GPUImageEdgeFlowEdgeAware  averages along the edge direction, steps
//                              weighted by how close an edge map there is to
//                              the pixel's own value (sigma).
class GPUImageTensorFlowFilter : public GPUImageMultiPassTextureSamplingFilter
{
public:
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;

    void setTensorMapping(float scaleX, float scaleY, float offsetX, float offsetY);

    // The program text of a stored text for the length and scale.
    static juce::String assembleText(const juce::String& unscrambled, float length, float docScale);
    // max(int(length), 1), as the text's loop bound.
    static juce::String lengthLiteral(float length);
    // Two decimals, half away from zero: 1 gives "1.00", 0.125 "0.13".
    static juce::String docScaleLiteral(float docScale);

protected:
    // Binds the extra textures and sets their uniforms before the passes.
    virtual void bindExtraTextures() {}
    virtual void deleteExtraTextures() {}
    virtual const SxImageRgbaBytes* getTensorImage() const = 0;
    void locateTensorUniforms();

    GLint tensorImageTextureUniform = -1;
    GLint tensorMappingUniform = -1;
    GLuint tensorTexture = 0;
    float mapping[4] = {1.0f, 1.0f, 0.0f, 0.0f};
};

class GPUImageAnisotropicSmooth : public GPUImageTensorFlowFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageAnisotropicSmooth"; }
    // The tensor image is not owned and must outlive the last render. The
    // pass count is set afterwards (setPassCount; below 2 draws once).
    virtual bool setup(const SxImageRgbaBytes* tensor, float length, float docScale);

protected:
    const SxImageRgbaBytes* getTensorImage() const override { return tensorImage; }

private:
    const SxImageRgbaBytes* tensorImage = nullptr;
};

class GPUImageEdgeFlow : public GPUImageTensorFlowFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageEdgeFlow"; }
    virtual bool setup(const SxImageRgbaBytes* tensor, float length, int passes, float docScale);

protected:
    const SxImageRgbaBytes* getTensorImage() const override { return tensorImage; }

private:
    const SxImageRgbaBytes* tensorImage = nullptr;
};

class GPUImageEdgeFlowEdgeAware : public GPUImageTensorFlowFilter
{
public:
    GPUImageEdgeFlowEdgeAware();
    ~GPUImageEdgeFlowEdgeAware() override;
    juce::String getDefaultProgramName() const override { return "GPUImageEdgeFlowEdgeAware"; }
    // Keeps copies of the tensor image and of the edge mask (as opaque grey);
    // one pass unless setPassCount follows.
    virtual bool setup(const SxImageRgbaBytes* tensor, const SxImageAlphaByte* edgeMask, float length, float sigma,
                       float docScale);

protected:
    const SxImageRgbaBytes* getTensorImage() const override { return tensorImage.get(); }
    void bindExtraTextures() override;
    void deleteExtraTextures() override;

private:
    std::unique_ptr<SxImageRgbaBytes> tensorImage;
    std::unique_ptr<SxImageRgbaBytes> edgeImage;
    GLint tensorWidthUniform = -1;
    GLint tensorHeightUniform = -1;
    GLint edgeMapUniform = -1;
    GLint sigmaUniform = -1;
    GLuint edgeTexture = 0;
    float sigma = 0.0f;
};
