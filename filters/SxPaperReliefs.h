#pragma once

// Paper for drawings: line masks from local contrast, paper reliefs embossed
// with textures of the resource pack, an oil-paint pass that also yields an
// edge mask, and grain masks.
#include <memory>

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The local contrast of source (radius, levels), inverted and steepened, blurred
// by softening when above 0 and multiplied by shape when given, into target.
void buildContrastLineMask(const SxImageAlphaByte& source, SxImageAlphaByte& target, const SxImageAlphaByte* shape,
                           float radius, float softening, float levels);
// The line mask of the grey of source as opaque grey into target (over the
// area both hold) or into a mask.
void contrastLineImage(const SxImageRgbaBytes& source, SxImageRgbaBytes& target, const SxImageAlphaByte* shape,
                       float radius, float softening, float levels);
void contrastLineAlpha(const SxImageRgbaBytes& source, SxImageAlphaByte& target, const SxImageAlphaByte* shape,
                       float radius, float softening, float levels);

// Reliefs embossed with two of the pack's textures of group (prefix + 1..4,
// "Gouche1".."Gouche4", "Realism-1".."Realism-4"), picked and mixed by seed.
// A texture the pack lacks is left out; with neither, the random paper and
// realism reliefs leave the image and the gouache relief embosses the image's
// own sharpened negative alone. zoom below 1 enlarges the textures' top-left
// part; above 1 counts as 1.
void embossRandomPaper(SxImageRgbaBytes& image, int seed, float depth, const juce::String& group,
                       const juce::String& prefix, float zoom);
void embossGoucheRelief(SxImageRgbaBytes& image, int seed, float depthA, float depthB, const juce::String& group,
                        bool light, float zoom);
void embossRealismRelief(SxImageRgbaBytes& image, int seed, float depthA, float depthB, const juce::String& group);

// The image oil-painted on a copy whose longer side is about 1500 pixels
// (limitSize) or of the image's width, flattened on mid-grey, and drawn back;
// edgeMask receives the stylised edges of the painting at the image's size.
void oilPaintWithEdgeMask(SxImageRgbaBytes& image, std::unique_ptr<SxImageAlphaByte>& edgeMask,
                          const SxImageAlphaByte* kernelShape, float edgeDetail, float edgeStrength, float abstraction,
                          float scatter, bool limitSize);

// Grain (value noise taken out of fine grain) into target. The grain of the
// last size asked for is kept for the process: a later call for that size
// copies it whatever its seed and scale. Safe to call from several threads.
void makeCachedGrain(SxImageAlphaByte& target, int seed, float scale);

// The pack's "GrainF_t" tiled into target at 0.15 x 4500 / its width x scale,
// shifted by offset texture sizes; a pack without it leaves target.
void tileGrainTexture(SxImageAlphaByte& target, int offset, float scale);
