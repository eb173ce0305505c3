/*
 * Builds a GL program from two shader texts and looks up its inputs. The constructor compiles and
 * attaches both texts, then the caller adds attributes, links and uses the program, in that order,
 * since attribute locations are fixed at link time. A compile failure does not stop construction;
 * it clears the compiled flag, which makes link refuse later. A GL name of 0 means there is no
 * such object, and the clean-up and log methods test for it.
 */
#include "gpu/GLProgram.h"

#include <vector>

#include "gpu/GPULog.h"

namespace
{
juce::String readLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    // One byte more than GL asks for, all zero, so the text is terminated even if GL writes
    // nothing.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, buffer.data());
    else
        glGetShaderInfoLog(object, length, nullptr, buffer.data());
    return juce::String::fromUTF8(buffer.data());
}
} // namespace

GLProgram::GLProgram(const juce::String& vertexText, const juce::String& fragmentText, const juce::String& nameForLog)
    : label(nameForLog.isNotEmpty() ? nameForLog : juce::String("program"))
{
    program = glCreateProgram();
    if (program == 0)
    {
        logGpuFailure(label + ": glCreateProgram failed " + takeGlErrors());
        compiled = false;
        return;
    }
    vertexShader = compileShader(GL_VERTEX_SHADER, vertexText);
    fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentText);
    if (vertexShader != 0)
        glAttachShader(program, vertexShader);
    if (fragmentShader != 0)
        glAttachShader(program, fragmentShader);
}

GLProgram::~GLProgram()
{
    if (vertexShader != 0)
        glDeleteShader(vertexShader);
    if (fragmentShader != 0)
        glDeleteShader(fragmentShader);
    // After abandon all three names are 0, so the destructor makes no GL call.
    if (program != 0)
    {
        // A program in use would only be marked for deletion, so it is released first. This leaves
        // no program current, even if another one was.
        glUseProgram(0);
        glDeleteProgram(program);
    }
}

GLuint GLProgram::compileShader(GLenum type, const juce::String& text)
{
    const GLuint shader = glCreateShader(type);
    if (shader == 0)
    {
        logGpuFailure(label + ": glCreateShader failed " + takeGlErrors());
        compiled = false;
        return 0;
    }
    const char* source = text.toRawUTF8();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        logGpuFailure(label + ": the " + (type == GL_VERTEX_SHADER ? "vertex" : "fragment")
                      + " text does not compile: " + readLog(shader, false));
        compiled = false;
    }
    // A shader that failed to compile is still returned, and so attached, which keeps its info log
    // readable afterwards.
    return shader;
}

void GLProgram::addAttribute(const juce::String& name)
{
    if (attributes.contains(name, false))
        return;
    attributes.add(name);
    // The location is the list position: the first name added gets 0, the second 1. Names
    // differing only in case count as different.
    if (program != 0)
        glBindAttribLocation(program, static_cast<GLuint>(attributes.size() - 1), name.toRawUTF8());
}

int GLProgram::attributeIndex(const juce::String& name) const
{
    // Answers from the list without asking GL, which holds because addAttribute bound each name to
    // its position; it is true of the program only once linked.
    return attributes.indexOf(name, false);
}

int GLProgram::uniformIndex(const juce::String& name) const
{
    return program != 0 ? glGetUniformLocation(program, name.toRawUTF8()) : -1;
}

bool GLProgram::link()
{
    // Attributes added after a successful link have no effect, as no second link is made.
    if (initialized)
        return true;
    if (program == 0 || !compiled)
    {
        logGpuFailure(label + ": not linked, a text did not compile");
        return false;
    }
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_FALSE)
    {
        logGpuFailure(label + ": the program does not link: " + readLog(program, true));
        return false;
    }
    // Attached shaders are only marked here and disappear with the program. Zeroing the names
    // keeps the destructor from deleting them again; the shader logs are empty from then on.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    vertexShader = 0;
    fragmentShader = 0;
    initialized = true;
    return true;
}

void GLProgram::use()
{
    glUseProgram(program);
}

juce::String GLProgram::programLog() const
{
    return program != 0 ? readLog(program, true) : juce::String();
}

juce::String GLProgram::vertexShaderLog() const
{
    return vertexShader != 0 ? readLog(vertexShader, false) : juce::String();
}

juce::String GLProgram::fragmentShaderLog() const
{
    return fragmentShader != 0 ? readLog(fragmentShader, false) : juce::String();
}

// Without this the destructor would delete these numbers in whichever context is current, where
// they could belong to other objects.
void GLProgram::abandon() noexcept
{
    program = 0;
    vertexShader = 0;
    fragmentShader = 0;
}
