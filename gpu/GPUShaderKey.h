#pragma once

// The key under which the GPU code keeps some of its shader texts scrambled.
// The build scrambles with it and the GPU code unscrambles with it; a plain
// character equal to the key character at its position cannot be stored, so
// the key uses characters that GLSL texts seldom hold.
inline constexpr char shaderTextKey[] = "jk7q9jq8k6";
