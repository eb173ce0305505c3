#pragma once

#include <GLES2/gl2.h>

#include <juce_core/juce_core.h>

// One vertex text and one fragment text compiled into a linked OpenGL ES 2
// program, with its attribute and uniform queries. Every operation needs the
// GL context current (GPUImageOpenGLESContext::acquire); GLProgram never
// acquires it itself.
//
// A text that does not compile or a program that does not link is logged with
// its info log, and link() reports false; such a program must not be drawn with.
class GLProgram
{
public:
    // Creates the program and compiles and attaches both texts exactly as
    // given. nameForLog only labels the log lines of a failure.
    GLProgram(const juce::String& vertexText, const juce::String& fragmentText,
              const juce::String& nameForLog = juce::String());
    virtual ~GLProgram();

    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Binds name to the next free attribute location (its position in the
    // order of addition); a name added before is ignored. Takes effect at link.
    void addAttribute(const juce::String& name);
    // The attribute's location, or -1 when it was never added.
    int attributeIndex(const juce::String& name) const;
    // glGetUniformLocation, asked anew on every call (-1 when there is none).
    int uniformIndex(const juce::String& name) const;

    // Links; on success the shaders are deleted and the program is initialised.
    // False (logged) when a text did not compile or linking failed; the program
    // stays uninitialised and a later call tries again.
    bool link();
    void use();

    bool isInitialized() const noexcept { return initialized; }
    bool didCompile() const noexcept { return compiled; }
    GLuint getProgramName() const noexcept { return program; }
    GLuint getVertexShaderName() const noexcept { return vertexShader; }
    GLuint getFragmentShaderName() const noexcept { return fragmentShader; }
    const juce::StringArray& getAttributes() const noexcept { return attributes; }

    juce::String programLog() const;
    juce::String vertexShaderLog() const;
    juce::String fragmentShaderLog() const;

    // Forgets the GL names without deleting them: for shut-down when the
    // context that held them is gone.
    void abandon() noexcept;

private:
    GLuint compileShader(GLenum type, const juce::String& text);

    juce::StringArray attributes;
    juce::StringArray uniforms; // kept empty
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    bool initialized = false;
    bool compiled = true;
    juce::String label;
};
