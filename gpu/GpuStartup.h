#pragma once

// Adds the GPU code's steps to the start-up sequence (foundation/SxStartup.h),
// at the GPU stage: the base64 alphabet that unscrambles the stored shader
// texts, then the GPU objects (render lock, program cache, kept programs).
// Shut-down runs them in reverse: the GPU objects go first, deleting their
// programs and the GL context, then the alphabet. Call it once, before
// SxStartup::initialise.
void addGpuStartupSteps();
