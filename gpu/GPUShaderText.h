#pragma once

// The records of the generated shader-text tables. Plain texts are complete
// GLSL (preambles included); scrambled texts are stored without their
// preambles, which are put in front after unscrambling (GPUShaderTexts.h).

enum class ShaderStage
{
    vertex,
    fragment,
    preamble
};

struct ScrambledShaderText
{
    const char* scrambled; // base64 of the body XORed with shaderTextKey
    const char* preamble;  // default precision and preambles to put in front
};

struct ShaderTableEntry
{
    const char* name;
    ShaderStage stage;
    const char* plain;                    // null for a scrambled text
    const ScrambledShaderText* scrambled; // null for a plain text
    const char* pairedVertexName;         // fragment texts: the vertex text they are built with
    const char* tokens;                   // names the set-up replaces with numbers, space-separated; or null
};
