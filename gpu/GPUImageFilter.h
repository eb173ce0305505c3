#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

#include "gpu/GPUImageOutput.h"

class GLProgram;

// The single-program filter every GPU pass is built on: it draws one
// full-screen quad through its program, sampling its input texture, into its
// own output texture through a framebuffer object, then tells its targets
// that a frame is ready or is read back by the caller.
//
// Use: construct; set useProgramCache (verifyCachedProgram, programName) when
// wanted; init (subclasses call initWithFragmentShader or initWithShaders
// there); set parameters; be added as a target of a source; receive
// setInputSize and newFrameReady; read back; cleanUp; delete.
//
// A filter whose program did not compile or link, or that could not draw,
// produces no frame: its read-backs fail and its targets are told the frame
// is not valid.
class GPUImageFilter : public GPUImageOutput
{
public:
    GPUImageFilter() = default;
    ~GPUImageFilter() override;

    //==== Graph operations ====================================================
    void newFrameReady() override;
    void setInputTexture(GLuint texture, int textureIndex) override;
    int nextTextureIndex() override { return 0; }
    void setInputSize(SxStrokePoint size, int textureIndex) override;
    void setInputRotation(int rotationMode, int textureIndex) override;
    SxStrokePoint getMaximumOutputSize() override { return zeroSize(); }
    void endProcessing() override;
    void setInputFrameValid(bool valid, int textureIndex) override;
    void cleanUp() override;
    void forceInputSize(SxStrokePoint size) override;
    void forceMaximumOutputSize(SxStrokePoint size) override {}
    // The output pixels (width x 4 bytes a row, no padding) in a buffer the
    // filter keeps until freeReadPixelsBuffer; null (stride 0) when the
    // filter has no valid frame. The filter draws nothing and ignores size
    // changes while the buffer is out.
    std::uint8_t* readPixelsToNewBuffer(int& rowStride) override;
    void freeReadPixelsBuffer() override;
    // Reads the output straight into the image's pixels, which must be at
    // least the output's size. False, image untouched, without a valid frame.
    bool readPixelsIntoImage(SxImageRgbaBytes* image) override;

    //==== Program set-up ======================================================
    // initWithShaders(defaultVertexText, fragmentText).
    virtual bool initWithFragmentShader(const juce::String& fragmentText);
    // Output texture, default state, and the program (linked, attributes
    // bound). False (logged) when the program cannot be used.
    virtual bool initWithShaders(const juce::String& vertexText, const juce::String& fragmentText);
    // The program of this filter's programName (filled in from
    // getDefaultProgramName when empty). With useProgramCache a cached program
    // built from the same texts is reused; with verifyCachedProgram a program
    // of other texts replaces the cached one, without it the two are cached
    // side by side. Programs held by live filters are never deleted under them.
    virtual GLProgram* getOrCreateProgram(const juce::String& vertexText, const juce::String& fragmentText);
    virtual bool linkProgramIfNeeded();
    virtual void deleteProgramUnlessCached();
    virtual void bindAttributes();
    // Called once each time the framebuffer is made; subclasses set size-dependent uniforms.
    virtual void setupForSize(SxStrokePoint size) {}
    virtual SxStrokePoint rotatedSize(SxStrokePoint size, int textureIndex);
    virtual SxStrokePoint rotateTextureCoordinates(SxStrokePoint point, int rotationMode);
    virtual void inputSizeChanged();
    virtual SxStrokePoint getOutputSize();
    virtual void createFramebuffer(SxStrokePoint size);
    virtual void destroyFramebuffer();
    // Binds the framebuffer (making it at the output size first) and sets the
    // viewport; false when the size is zero or the framebuffer is incomplete.
    virtual bool bindFramebuffer();
    virtual bool bindOutputFramebuffer();
    virtual void adoptFramebuffer(GLuint framebufferName, GLuint texture, SxStrokePoint size);
    // Draws the quad; false when nothing could be drawn.
    virtual bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture);
    virtual void informTargetsOfNewFrame();
    virtual SxStrokePoint getOutputFrameSize();
    virtual void setBackgroundColor(float red, float green, float blue, float alpha);
    // Stored uniforms, applied at every draw in the order stored; storing a
    // name again moves it to the end with the new value.
    virtual void setIntUniform(int value, const juce::String& name);
    virtual void setFloatUniform(float value, const juce::String& name);
    virtual void setPointUniform(SxStrokePoint point, const juce::String& name);
    virtual void applyUniforms();

    // The program name of the class (each filter class names its own).
    virtual juce::String getDefaultProgramName() const { return "GPUImageFilter"; }

    //==== Geometry ============================================================
    static const GLfloat squareVertices[8];
    // The four (s, t) pairs for the square's corners; mode 0 outside 0..5.
    static const GLfloat* textureCoordinatesForRotation(int rotationMode);

    //==== State ===============================================================
    bool useProgramCache = false;
    bool verifyCachedProgram = false;
    juce::String programName;

    GLProgram* getProgram() const noexcept { return program.get(); }
    bool isReady() const noexcept;
    bool hasValidFrame() const noexcept { return frameValid; }
    bool isReadBackPending() const noexcept { return readBackPending; }
    GLuint getFramebuffer() const noexcept { return framebuffer; }
    GLuint getInputTexture() const noexcept { return inputTexture; }
    int getRotation() const noexcept { return rotation; }
    const std::vector<std::pair<juce::String, int>>& getIntUniforms() const noexcept { return intUniforms; }
    const std::vector<std::pair<juce::String, float>>& getFloatUniforms() const noexcept { return floatUniforms; }
    const std::vector<std::pair<juce::String, SxStrokePoint>>& getPointUniforms() const noexcept
    {
        return pointUniforms;
    }

protected:
    // The start of a draw of one textured quad into this filter's framebuffer:
    // program, uniforms, cleared target, the input texture on textureUnit and
    // the vertex arrays. False when the filter cannot draw.
    bool beginQuadDraw(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture, int textureUnit);
    // Reports GL errors raised by the draw; true when there were none.
    bool finishQuadDraw();

    GLuint inputTexture = 0;
    GLuint framebuffer = 0;
    std::shared_ptr<GLProgram> program;
    GLint positionAttribute = -1;
    GLint textureCoordinateAttribute = -1;
    GLint inputImageTextureUniform = -1;
    float backgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int rotation = 0;
    bool readBackPending = false;
    bool programUsable = false;
    bool framebufferComplete = false;
    bool inputValid = true; // what the source said of the current frame
    bool frameValid = false; // whether the output holds a frame drawn from a valid input
    std::vector<std::uint8_t> readBackBuffer;

    std::vector<std::pair<juce::String, int>> intUniforms;
    std::vector<std::pair<juce::String, float>> floatUniforms;
    std::vector<std::pair<juce::String, SxStrokePoint>> pointUniforms;

    // Makes a framebuffer into name with the texture (given width x height
    // RGBA storage) as its colour attachment, leaving it bound; false
    // (logged) when it is not complete.
    bool createTextureFramebuffer(GLuint& name, GLuint texture, SxStrokePoint size);
    // Deletes the framebuffer unless it is 0, and sets it to 0.
    static void deleteFramebufferName(GLuint& name);

    // Reads the output framebuffer into memory of width x height x 4 bytes.
    bool readOutputInto(void* pixels);
    // The program of those texts under that name, chosen as getOrCreateProgram
    // chooses (through the cache when useProgramCache is set).
    // Stores a uniform value under its name, a name stored before moving to
    // the end with the new value.
    template <typename T>
    static void storeUniform(std::vector<std::pair<juce::String, T>>& store, const juce::String& name, T value)
    {
        for (auto it = store.begin(); it != store.end(); ++it)
            if (it->first == name)
            {
                store.erase(it);
                break;
            }
        store.emplace_back(name, value);
    }
    // Uses the program and uploads the stored values into it.
    static void uploadUniforms(GLProgram& target, const std::vector<std::pair<juce::String, int>>& ints,
                               const std::vector<std::pair<juce::String, float>>& floats,
                               const std::vector<std::pair<juce::String, SxStrokePoint>>& points);
    std::shared_ptr<GLProgram> selectProgram(const juce::String& name, const juce::String& vertexText,
                                             const juce::String& fragmentText) const;
};
