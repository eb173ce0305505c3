/*
 * Builds the contrast program, looks up its uniform once and uploads the value whenever it is set.
 */
#include "gpu/filters/GPUImageContrastFilter.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"

void GPUImageContrastFilter::init()
{
    initWithFragmentShader(contrastFilterFragmentText);
    contrastUniform = program != nullptr && program->isInitialized() ? program->uniformIndex("contrast") : -1;
    // Puts the contrast back to 2, so another value must be set after init.
    setContrast(2.0f);
}

void GPUImageContrastFilter::setContrast(float value)
{
    contrast = value;
    if (program == nullptr || !program->isInitialized() || !GPUImageOpenGLESContext::acquire())
        return;
    program->use();
    glUniform1f(contrastUniform, value);
}
