/*
 * Runs one draw of a filter graph from input to targets. A source hands over validity and size and
 * then calls newFrameReady, which draws the quad, waits for the GPU and passes the same three
 * calls on to each target that is not ignored. The framebuffer is made on demand by
 * bindFramebuffer and dropped when the size changes. inputTextureSize serves as input, output and
 * read-back size, and readBackPending freezes drawing and resizing while pixels are out.
 * Initialise before setting rotation or background, since initWithShaders resets both.
 */
#include "gpu/GPUImageFilter.h"

#include <cstring>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/ProgramCache.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Each row holds (s, t) for the corners in the order of squareVertices: bottom left, bottom right,
// top left, top right. The rows agree with rotateTextureCoordinates: in mode 1 the corner (0, 0)
// samples (1, 0) and the corner (1, 0) samples (1, 1).
const GLfloat rotationCoordinates[6][8] = {
    {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}, // no rotation
    {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}, // a quarter turn
    {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f}, // a quarter turn the other way
    {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f}, // mirrored vertically
    {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f}, // mirrored horizontally
    {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f}, // axes exchanged
};

// Drops the fraction, so 99.9 becomes 99 and a size below 1 becomes 0, which the size checks then
// refuse.
int toInt(float v)
{
    return static_cast<int>(v);
}

} // namespace

// In triangle strip order: the first three corners make one triangle and the last three the other,
// sharing a diagonal.
const GLfloat GPUImageFilter::squareVertices[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

const GLfloat* GPUImageFilter::textureCoordinatesForRotation(int rotationMode)
{
    if (rotationMode < 0 || rotationMode > 5)
        rotationMode = 0;
    return rotationCoordinates[rotationMode];
}

// The framebuffer is held as a plain number, so destruction does not delete it; cleanUp has to run
// before.
GPUImageFilter::~GPUImageFilter() = default;

bool GPUImageFilter::isReady() const noexcept
{
    // The framebuffer is not asked about, because bindFramebuffer makes it during the draw.
    return programUsable && program != nullptr && outputTexture != 0;
}

//==== Graph operations ========================================================

void GPUImageFilter::newFrameReady()
{
    // While a read-back buffer is out the old output stands, and the targets are still told of it
    // with its earlier validity.
    if (!readBackPending)
    {
        const bool drawn = renderToTexture(squareVertices, textureCoordinatesForRotation(rotation), inputTexture);
        // An invalid input is still drawn, but the result is marked invalid, and so the mark
        // travels down the chain.
        frameValid = drawn && inputValid;
        if (drawn)
            glFinish();
    }
    informTargetsOfNewFrame();
}

void GPUImageFilter::setInputTexture(GLuint texture, int)
{
    inputTexture = texture;
}

void GPUImageFilter::setInputSize(SxStrokePoint size, int)
{
    // A size refused here is not remembered. informTargetsOfNewFrame sends the size with each
    // frame, so a later frame brings it again.
    if (readBackPending)
        return;
    if (size.x == inputTextureSize.x && size.y == inputTextureSize.y)
        return;
    // Stored before inputSizeChanged, which builds the new framebuffer from this field.
    inputTextureSize = size;
    inputSizeChanged();
}

void GPUImageFilter::setInputRotation(int rotationMode, int)
{
    // Takes effect at the next newFrameReady, which picks the texture coordinates by it.
    rotation = rotationMode;
}

void GPUImageFilter::endProcessing()
{
    for (auto* target : targets)
        target->endProcessing();
}

void GPUImageFilter::setInputFrameValid(bool valid, int)
{
    inputValid = valid;
}

void GPUImageFilter::cleanUp()
{
    removeAllTargets();
    deleteOutputTexture();
    destroyFramebuffer();
    deleteProgramUnlessCached();
    // With no valid frame, both read-back methods fail from here on.
    frameValid = false;
}

void GPUImageFilter::forceInputSize(SxStrokePoint size)
{
    if (size.x == 0.0f && size.y == 0.0f)
        return;
    // Only the number changes: a framebuffer already made keeps its storage, while one made later
    // takes this size.
    inputTextureSize = size;
}

//==== Read-back ===============================================================

bool GPUImageFilter::readOutputInto(void* pixels)
{
    const int width = toInt(inputTextureSize.x), height = toInt(inputTextureSize.y);
    // Clears errors left by earlier calls, so that those collected below belong to this read.
    takeGlErrors();
    // RGBA rows are a multiple of 4 bytes, so this alignment adds no padding: 3 pixels take 12
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const juce::String errors = takeGlErrors();
    if (errors.isNotEmpty())
    {
        logGpuFailure(programName + ": reading the output back failed (GL " + errors + ")");
        return false;
    }
    return true;
}

std::uint8_t* GPUImageFilter::readPixelsToNewBuffer(int& rowStride)
{
    rowStride = 0;
    const int width = toInt(inputTextureSize.x), height = toInt(inputTextureSize.y);
    if (!frameValid || width <= 0 || height <= 0)
        return nullptr;
    if (!GPUImageOpenGLESContext::acquire() || !bindOutputFramebuffer())
        return nullptr;
    readBackPending = true;
    // For 640 x 480 this is 1228800 bytes with a stride of 2560. Widening before multiplying keeps
    // the product out of int range limits.
    readBackBuffer.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (!readOutputInto(readBackBuffer.data()))
    {
        // Also clears readBackPending; otherwise a failed read would stop the filter from drawing.
        freeReadPixelsBuffer();
        return nullptr;
    }
    rowStride = width * 4;
    return readBackBuffer.data();
}

void GPUImageFilter::freeReadPixelsBuffer()
{
    readBackBuffer.clear();
    // clear alone keeps the capacity, so the vector is asked to give its memory back too.
    readBackBuffer.shrink_to_fit();
    readBackPending = false;
}

bool GPUImageFilter::readPixelsIntoImage(SxImageRgbaBytes* image)
{
    const int width = toInt(inputTextureSize.x), height = toInt(inputTextureSize.y);
    if (!frameValid || image == nullptr || width <= 0 || height <= 0 || image->getData() == nullptr
        || image->getWidth() < width || image->getHeight() < height)
        return false;
    if (!GPUImageOpenGLESContext::acquire() || !bindOutputFramebuffer())
        return false;
    readBackPending = true;
    bool ok;
    // GL writes rows end to end, which fits only if the image is exactly as wide as the output.
    // With an output 100 wide and an image 128 wide, row 1 would land at byte 400 instead of 512.
    if (image->getWidth() == width)
        ok = readOutputInto(image->getData());
    else
    {
        // The image's rows are longer than the output's: read, then copy row by row.
        std::vector<std::uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        ok = readOutputInto(rows.data());
        if (ok)
            for (int y = 0; y < height; ++y)
                std::memcpy(image->getRowPointer(y), rows.data() + static_cast<size_t>(y) * width * 4,
                            static_cast<size_t>(width) * 4);
    }
    readBackPending = false;
    return ok;
}

//==== Program set-up ==========================================================

bool GPUImageFilter::initWithFragmentShader(const juce::String& fragmentText)
{
    return initWithShaders(defaultVertexText, fragmentText);
}

bool GPUImageFilter::initWithShaders(const juce::String& vertexText, const juce::String& fragmentText)
{
    // A repeated initialisation keeps the texture it has.
    if (outputTexture == 0)
        createOutputTexture();
    readBackPending = false;
    rotation = 0;
    setBackgroundColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Stays false on each early return below, so isReady refuses draws until set-up has succeeded.
    programUsable = false;

    if (!GPUImageOpenGLESContext::acquire())
        return false;

    GLProgram* p = getOrCreateProgram(vertexText, fragmentText);
    // Attribute bindings count only from the next link, so they come before it. A program already
    // linked, as one from the cache can be, skips both steps.
    if (!p->isInitialized())
        bindAttributes();
    if (!linkProgramIfNeeded())
    {
        // Never keep a broken program for the next filter of this name.
        if (useProgramCache)
            getProgramCache().removeProgram(program);
        return false;
    }

    positionAttribute = p->attributeIndex("position");
    textureCoordinateAttribute = p->attributeIndex("inputTextureCoordinate");
    inputImageTextureUniform = p->uniformIndex("inputImageTexture");
    p->use();
    // A linked program is not enough: without an output texture there is nothing to draw into.
    programUsable = outputTexture != 0;
    if (outputTexture == 0)
        logGpuFailure(programName + ": no output texture could be made");
    return programUsable;
}

GLProgram* GPUImageFilter::getOrCreateProgram(const juce::String& vertexText, const juce::String& fragmentText)
{
    if (programName.isEmpty())
        programName = getDefaultProgramName();
    // The filter shares ownership through program; the pointer returned is only borrowed and lasts
    // as long as something holds the program.
    program = selectProgram(programName, vertexText, fragmentText);
    return program.get();
}

std::shared_ptr<GLProgram> GPUImageFilter::selectProgram(const juce::String& name, const juce::String& vertexText,
                                                         const juce::String& fragmentText) const
{
    if (!useProgramCache)
        return std::make_shared<GLProgram>(vertexText, fragmentText, name);

    auto& cache = getProgramCache();
    if (auto cached = cache.find(name, vertexText, fragmentText))
    {
        cached->use();
        return cached;
    }
    // The search by name and texts has failed, so a program still under this name was built from
    // other texts.
    if (verifyCachedProgram)
        cache.remove(name);
    auto made = std::make_shared<GLProgram>(vertexText, fragmentText, name);
    // The program enters the cache before it is linked, which is why initWithShaders takes it out
    // again when linking fails.
    cache.add(made, name, vertexText, fragmentText);
    return made;
}

bool GPUImageFilter::linkProgramIfNeeded()
{
    if (program == nullptr)
        return false;
    return program->isInitialized() || program->link();
}

void GPUImageFilter::deleteProgramUnlessCached()
{
    if (program == nullptr)
        return;
    // A cached program stays with the cache; an own one is deleted here, which
    // needs the context.
    GPUImageOpenGLESContext::acquire();
    program.reset();
    programUsable = false;
}

void GPUImageFilter::bindAttributes()
{
    // These names must match both the vertex text and the lookups in initWithShaders.
    program->addAttribute("position");
    program->addAttribute("inputTextureCoordinate");
}

SxStrokePoint GPUImageFilter::rotatedSize(SxStrokePoint size, int)
{
    // Modes 1, 2 and 5 exchange the axes, so 640 x 480 becomes 480 x 640. The filter's own
    // rotation decides, not the index passed in.
    if (rotation == 1 || rotation == 2 || rotation == 5)
        std::swap(size.x, size.y);
    return size;
}

SxStrokePoint GPUImageFilter::rotateTextureCoordinates(SxStrokePoint point, int rotationMode)
{
    const float u = point.x, v = point.y;
    switch (rotationMode)
    {
        case 0: return point;
        // For example, (0.25, 0.1) becomes (0.9, 0.25).
        case 1: return SxStrokePoint(1.0f - v, u, 0.0f, 0.0f, 0.0f, 0.0f);
        case 2: return SxStrokePoint(v, 1.0f - u, 0.0f, 0.0f, 0.0f, 0.0f);
        case 3: return SxStrokePoint(u, 1.0f - v, 0.0f, 0.0f, 0.0f, 0.0f);
        case 4: return SxStrokePoint(1.0f - u, v, 0.0f, 0.0f, 0.0f, 0.0f);
        case 5: return SxStrokePoint(v, u, 0.0f, 0.0f, 0.0f, 0.0f);
        // An unknown mode gives the origin here, whereas textureCoordinatesForRotation falls back
        // to mode 0.
        default: return SxStrokePoint(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void GPUImageFilter::inputSizeChanged()
{
    destroyFramebuffer();
    // Without a context the framebuffer stays 0, and the next draw makes it.
    if (GPUImageOpenGLESContext::acquire())
        bindFramebuffer();
}

SxStrokePoint GPUImageFilter::getOutputSize()
{
    return inputTextureSize;
}

void GPUImageFilter::createFramebuffer(SxStrokePoint size)
{
    // A failed framebuffer keeps its name, so bindFramebuffer does not build it again at each draw
    // but returns false until it is destroyed, for example by a new size.
    framebufferComplete = createTextureFramebuffer(framebuffer, outputTexture, size);
}

bool GPUImageFilter::createTextureFramebuffer(GLuint& name, GLuint texture, SxStrokePoint size)
{
    const int width = toInt(size.x), height = toInt(size.y);
    takeGlErrors();
    // Unit 1 keeps this binding away from the input, which the draws put on unit 2, or on unit 0
    // for composites.
    glActiveTexture(GL_TEXTURE1);
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null pixels give the texture storage of the new size and discard what it held.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindTexture(GL_TEXTURE_2D, 0);
    const juce::String errors = takeGlErrors();
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE && errors.isEmpty() && texture != 0;
    if (!complete)
        logGpuFailure(programName + ": the " + juce::String(width) + " x " + juce::String(height)
                      + " framebuffer is not usable (status 0x" + juce::String::toHexString(static_cast<int>(status))
                      + (errors.isEmpty() ? juce::String() : ", GL " + errors) + ")");
    return complete;
}

void GPUImageFilter::deleteFramebufferName(GLuint& name)
{
    if (name == 0)
        return;
    if (GPUImageOpenGLESContext::acquire())
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &name);
    }
    // Zeroed even without a context, so bindFramebuffer sees that a new one is needed.
    name = 0;
}

void GPUImageFilter::destroyFramebuffer()
{
    deleteFramebufferName(framebuffer);
    framebufferComplete = false;
}

bool GPUImageFilter::bindFramebuffer()
{
    if (toInt(inputTextureSize.x) <= 0 || toInt(inputTextureSize.y) <= 0)
        return false;
    if (framebuffer == 0)
    {
        const SxStrokePoint size = getOutputSize();
        createFramebuffer(size);
        // Runs only after the framebuffer is made, so size-dependent values are not worked out at
        // every draw.
        setupForSize(size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const SxStrokePoint size = getOutputSize();
    // The viewport belongs to the context, where a filter of another size may have changed it, so
    // it is set at each bind.
    glViewport(0, 0, toInt(size.x), toInt(size.y));
    return framebufferComplete;
}

bool GPUImageFilter::bindOutputFramebuffer()
{
    return bindFramebuffer();
}

void GPUImageFilter::adoptFramebuffer(GLuint framebufferName, GLuint texture, SxStrokePoint size)
{
    framebuffer = framebufferName;
    outputTexture = texture;
    // Completeness is inferred from the names, without asking GL. As the framebuffer is no longer
    // 0, bindFramebuffer will not call setupForSize for it, and destroyFramebuffer later deletes
    // it like one made here.
    framebufferComplete = framebufferName != 0 && texture != 0;
    inputTextureSize = SxStrokePoint(static_cast<float>(toInt(size.x)), static_cast<float>(toInt(size.y)));
}

bool GPUImageFilter::beginQuadDraw(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture,
                                   int textureUnit)
{
    // The framebuffer comes before the program and the input texture, because making it switches
    // the active unit and may run setupForSize.
    if (!isReady() || !GPUImageOpenGLESContext::acquire() || !bindFramebuffer())
        return false;

    takeGlErrors();
    program->use();
    // Uploaded for each draw, since other filters sharing a cached program may have left their own
    // values in it.
    applyUniforms();
    glClearColor(backgroundColor[0], backgroundColor[1], backgroundColor[2], backgroundColor[3]);
    glClear(GL_COLOR_BUFFER_BIT);

    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + textureUnit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(inputImageTextureUniform, textureUnit);

    glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute));
    glEnableVertexAttribArray(static_cast<GLuint>(textureCoordinateAttribute));
    // Without a bound vertex buffer GL reads these arrays from main memory at the draw call, so
    // they must stay alive until glDrawArrays.
    glVertexAttribPointer(static_cast<GLuint>(positionAttribute), 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(static_cast<GLuint>(textureCoordinateAttribute), 2, GL_FLOAT, GL_FALSE, 0,
                          textureCoordinates);
    return true;
}

bool GPUImageFilter::finishQuadDraw()
{
    // beginQuadDraw emptied the error list, so this also catches errors from anything the caller
    // did before drawing, such as uploading a texture.
    const juce::String errors = takeGlErrors();
    if (errors.isNotEmpty())
    {
        logGpuFailure(programName + ": drawing failed (GL " + errors + ")");
        return false;
    }
    return true;
}

bool GPUImageFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture)
{
    if (readBackPending)
        return false;
    if (!beginQuadDraw(vertices, textureCoordinates, texture, 2))
        return false;
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    return finishQuadDraw();
}

void GPUImageFilter::informTargetsOfNewFrame()
{
    for (size_t i = 0; i < targets.size(); ++i)
    {
        GPUImageInput* target = targets[i];
        if (target == ignoredTarget)
            continue;
        const int index = targetTextureIndices[i];
        // Validity and size go first because newFrameReady may draw at once, using both. The index
        // comes from the same position in the parallel list.
        target->setInputFrameValid(frameValid, index);
        target->setInputSize(getOutputFrameSize(), index);
        target->newFrameReady();
    }
}

SxStrokePoint GPUImageFilter::getOutputFrameSize()
{
    // This is the size told to targets, while getOutputSize sets the framebuffer and viewport.
    // Read-backs use inputTextureSize directly, so a subclass changing one has to consider the
    // others.
    return inputTextureSize;
}

void GPUImageFilter::setBackgroundColor(float red, float green, float blue, float alpha)
{
    backgroundColor[0] = red;
    backgroundColor[1] = green;
    backgroundColor[2] = blue;
    backgroundColor[3] = alpha;
}

void GPUImageFilter::setIntUniform(int value, const juce::String& name)
{
    // Nothing reaches GL here, so values can be set before init and without a context; they show
    // at the next draw.
    storeUniform(intUniforms, name, value);
}

void GPUImageFilter::setFloatUniform(float value, const juce::String& name)
{
    storeUniform(floatUniforms, name, value);
}

void GPUImageFilter::setPointUniform(SxStrokePoint point, const juce::String& name)
{
    storeUniform(pointUniforms, name, point);
}

void GPUImageFilter::applyUniforms()
{
    if (program == nullptr || !GPUImageOpenGLESContext::acquire())
        return;
    uploadUniforms(*program, intUniforms, floatUniforms, pointUniforms);
}

void GPUImageFilter::uploadUniforms(GLProgram& target, const std::vector<std::pair<juce::String, int>>& ints,
                                    const std::vector<std::pair<juce::String, float>>& floats,
                                    const std::vector<std::pair<juce::String, SxStrokePoint>>& points)
{
    // glUniform calls act on the program in use, so it is selected before the values go up.
    target.use();
    for (const auto& u : ints)
        glUniform1i(target.uniformIndex(u.first), u.second);
    for (const auto& u : floats)
        glUniform1f(target.uniformIndex(u.first), u.second);
    for (const auto& u : points)
    {
        // Only x and y are sent, copied side by side as glUniform2fv expects.
        const GLfloat xy[2] = {u.second.x, u.second.y};
        glUniform2fv(target.uniformIndex(u.first), 1, xy);
    }
}
