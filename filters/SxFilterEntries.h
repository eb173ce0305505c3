#pragma once

// The registry's entries, added in groups (one file a group) with one
// SxFilterList::add call a filter, and the adapters that turn a library
// operation into an entry's run.
#include <functional>

#include "filters/SxFilterRegistry.h"

// The groups; sxFilterRegistry calls each once.
void addImageLibraryFilters(SxFilterList& list); // SxFilterEntriesImage.cpp
void addExtraFilters(SxFilterList& list);        // SxFilterEntriesExtra.cpp
void addGpuFilters(SxFilterList& list);          // SxFilterEntriesGpu.cpp
void addToneFilters(SxFilterList& list);         // SxFilterEntriesTone.cpp
void addBlurAndSelectionFilters(SxFilterList& list); // SxFilterEntriesBlurs.cpp
void addEdgeFilters(SxFilterList& list);         // SxFilterEntriesEdges.cpp
void addRegionFilters(SxFilterList& list);       // SxFilterEntriesRegions.cpp
void addSusanAndWarpFilters(SxFilterList& list); // SxFilterEntriesSusan.cpp
void addGpuBlurFilters(SxFilterList& list);      // SxFilterEntriesGpuBlurs.cpp
void addGrainFilters(SxFilterList& list);        // SxFilterEntriesGrain.cpp
void addStrokeAndMedianFilters(SxFilterList& list); // SxFilterEntriesStrokes.cpp
void addGradientAndToneFilters(SxFilterList& list); // SxFilterEntriesBlend.cpp

// The picture's size unit of size-relative keys: max(width, height) / 1024.
float filterSizeUnit(const SxImageRgbaBytes& image);

// The whole text as a finite number (no spaces), as number keys take it.
bool parseFilterNumber(const juce::String& text, double& value);
void addGpuColourFilters(SxFilterList& list);    // SxFilterEntriesGpuColour.cpp
void addGpuSpriteFilters(SxFilterList& list);    // SxFilterEntriesGpuSprites.cpp
void addGpuTensorFilters(SxFilterList& list);    // SxFilterEntriesGpuTensors.cpp
void addGpuBrushFilters(SxFilterList& list);     // SxFilterEntriesGpuBrushes.cpp
void addGpuBilateralFilters(SxFilterList& list); // SxFilterEntriesGpuBilateral.cpp
void addGpuChainFilters(SxFilterList& list);     // SxFilterEntriesGpuChains.cpp
void addEqualiserFilters(SxFilterList& list);    // SxFilterEntriesEqualiser.cpp
void addTracingFilters(SxFilterList& list);      // SxFilterEntriesTracing.cpp
void addGpuShadowFilters(SxFilterList& list);    // SxFilterEntriesGpuShadow.cpp
void addGpuNoiseFilters(SxFilterList& list);     // SxFilterEntriesGpuNoise.cpp
void addGpuWatercolourFilters(SxFilterList& list); // SxFilterEntriesGpuWatercolour.cpp
void addPencilFilters(SxFilterList& list);       // SxFilterEntriesPencil.cpp
void addSegmentationFilters(SxFilterList& list);  // SxFilterEntriesSegmentation.cpp
void addReliefFilters(SxFilterList& list);       // SxFilterEntriesRelief.cpp
void addPaperFilters(SxFilterList& list);        // SxFilterEntriesPaper.cpp

// Colour in, colour out: destination starts as a copy of the source.
using SxColourFilterBody =
    std::function<void(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxFilterValues& values)>;
SxFilterRun colourFilter(SxColourFilterBody body);

// Mask in, mask out: destination starts as a copy of the source.
using SxMaskFilterBody =
    std::function<void(const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxFilterValues& values)>;
SxFilterRun maskFilter(SxMaskFilterBody body);

// Colour in, mask out: destination starts at the source's size, all 0.
using SxColourToMaskBody =
    std::function<void(const SxImageRgbaBytes& source, SxImageAlphaByte& destination, const SxFilterValues& values)>;
SxFilterRun colourToMaskFilter(SxColourToMaskBody body);

// Colour in place, reporting success (the GPU passes): false gives no result.
using SxColourInPlaceBody = std::function<bool(SxImageRgbaBytes& image, const SxFilterValues& values)>;
SxFilterRun colourInPlaceFilter(SxColourInPlaceBody body);
