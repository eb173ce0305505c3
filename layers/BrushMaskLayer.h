#pragma once

#include <vector>

#include "layers/EffectControlParts.h"
#include "layers/Layer.h"
#include "layers/SxPointMask.h"
#include "tools/SxToolCallbacks.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxSlider;

// A layer whose result the user brushes on and off with the brush-line
// tools: the brush mask (255 shows the layer's picture, 0 the image below),
// kept as a history of strokes that is replayed at any image size, the stroke
// being painted shown live, and the Fill, Clear and Invert buttons.
//
// Each class keeps its own brush (size and the two opacities) and answers
// with it through getMaskBrushSize, getPaintOnOpacity and getPaintOffOpacity.
//
// Threads: strokes and buttons come on the message thread; rebuildBrushMask
// and composeThroughMask run on whichever thread renders (composeThroughMask
// also on a split worker, reading only).
class BrushMaskLayer : public Layer, public SxBrushLineToolCallback
{
public:
    ~BrushMaskLayer() override;

    //==== The class's brush =======================================================
    // The process-wide brush of a class (its static members): the diameter,
    // the two opacities and which tool was active when its tool row was last
    // taken down.
    struct BrushSet
    {
        float* size = nullptr;
        float* paintOnOpacity = nullptr;
        float* paintOffOpacity = nullptr;
        bool* brushOnToolWasActive = nullptr;
        bool* brushOffToolWasActive = nullptr;
    };
    virtual BrushSet getBrushSet() const = 0;
    float getMaskBrushSize() const noexcept { return *getBrushSet().size; }
    float getPaintOnOpacity() const noexcept { return *getBrushSet().paintOnOpacity; }
    float getPaintOffOpacity() const noexcept { return *getBrushSet().paintOffOpacity; }

    //==== The brush-line tools' callback ============================================
    SxImageAlphaByte* getMaskImage() override { return nullptr; }
    float getDabSpacing(float dabWidth) override { return dabWidth / 5.0f; }
    // Stamps a dab of the stroke in progress into the shared stroke mask and
    // renders its rectangle at once.
    void stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint previous, SxBrush* brush,
                  bool eraseMode) override;
    // Commits the stroke into the brush mask and its history; an undo step.
    void strokeCommitted(SxTool* tool, const SxStrokePointList& points) override;
    bool shouldRerenderDirtyArea() override { return false; }

    //==== The mask and its history ====================================================
    // Toggles "initialFill" and the remove flag of every point mask.
    virtual void invertBrushMask();
    // Rebuilds mask from "initialFill" and the point masks.
    virtual void renderBrushMask(SxImageAlphaByte* mask, LayerRenderParams* params);
    // The Fill, Clear and Invert buttons: change the mask and its history,
    // then repaint the layer and record an undo step.
    void fillBrushMask();
    void clearBrushMask();
    void invertBrushMaskImage();
    // A layer whose mask starts empty ("initialFill" 0, no strokes) is filled
    // by the Fill button.
    bool startsWithEmptyMask() const override { return !initialFill && pointMasks.empty(); }
    void fillMask() override { fillBrushMask(); }

    // Which tools paint the mask on and off (set by the tool row).
    SxTool* brushOnTool = nullptr;
    SxTool* brushOffTool = nullptr;

    // Whether the mask starts filled before the history is replayed ("initialFill").
    bool initialFill = false;

    //==== The tool row (paint-on and paint-off brushes) =================================
    // 'B' and 'E' make the paint-on or paint-off tool current (not handled);
    // '[' and ']' make the class's brush smaller or larger by a twentieth of
    // the size slider's maximum (handled unless at the limit). Nothing while
    // a stroke is in progress.
    bool keyPressed(const juce::KeyPress& key) override;
    // The tool row (buildMaskToolRow); the layer has no panel of its own
    // (null).
    juce::Component* buildToolButtons() override;
    // destroyMaskToolRow, then the pages go.
    void destroyControls() override;

    const std::vector<SxPointMask>& getPointMasks() const noexcept { return pointMasks; }
    std::vector<SxPointMask>& getPointMasks() noexcept { return pointMasks; }
    SxImageAlphaByte* getBrushMask() const noexcept { return brushMask; }
    bool isStrokeInProgress() const noexcept { return strokeInProgress; }

protected:
    BrushMaskLayer() = default;

    // The working image's size (LayerCallback), or (0, 0) without one.
    SxStrokePoint getWorkingSize() const;

    // brushMask becomes a new width x height mask rebuilt from the history.
    void rebuildBrushMask(int width, int height, LayerRenderParams* params);
    void releaseBrushMask() noexcept;
    void deleteStrokeBrush() noexcept;

    // The stroke being painted when this render shows it live (a stroke in
    // progress, an interactive render, masks of the output's size), else null.
    const SxImageAlphaByte* getLiveStroke(const LayerRenderParams& params) const noexcept;
    // The committed mask value m combined with the live stroke's value k,
    // without changing either: screened in by the paint-on opacity, or taken
    // out by the paint-off opacity.
    int combineWithLiveStroke(int m, int k) const noexcept;
    // picture over output inside rect (inclusive), through the brush mask (and
    // the live stroke) at the layer opacity. Runs by rows on the worker pool;
    // writes only the rows of rect.
    void composeThroughMask(SxImageRgbaBytes* output, const SxImageRgbaBytes* picture,
                            const LayerRenderParams& params, const SxFloatRect& rect) const;

    // "docSize.x", "docSize.y" (the working size), "pointMaskListCount" and the
    // indexed "pointList", "shouldRemove", "brushSize", "brushOpacity".
    void savePointMasks(SxPropertySet& set) const;
    // Replaces the history by the stored one, rescaled from the stored working
    // size to the current one. The count is bounded by the indexed keys the
    // set holds; a missing point list inside it loads empty, so indices keep
    // their places. A missing opacity reads as missingOpacity; sizes that are
    // not numbers, negative or beyond the image are clamped.
    void loadPointMasks(const SxPropertySet& set, float missingOpacity);
    // Sizes and points from an image of oldSize to one of newSize.
    void rescalePointMasks(const SxStrokePoint& newSize, const SxStrokePoint& oldSize);

    // The two brush tools with their option rows (size, opacity, and the
    // Fill, Clear and Invert buttons), the remembered tool made current.
    void buildMaskToolRow();
    // Records which tool is active in the brush set, forgets the option rows
    // and deletes the tools; the stroke in progress is dropped.
    void destroyMaskToolRow();
    // The option rows' controls: true when control was one of them (handled).
    bool maskControlChanged(juce::Component* control);
    // What every brushed layer's page does alike: the reset button, the tool
    // row (maskControlChanged) and the layer opacity, which repaints without
    // a new render. True when control was one of them.
    bool brushedLayerControlChanged(juce::Component* control);

    // The random artistic finish of randomizeSettings: an entry of the finish
    // textures (drawn whether or not the finish is linked, so the draws that
    // follow do not depend on the link; taken only when it is not) and a
    // strength of 0.2..0.5, 0 three times in ten.
    static void randomizeArtisticFinish(bool linked, juce::String& fileName, float& strength);
    // Processes the layer again when it is dirty or when its output or the
    // image it keeps (kept) has lost the input's size. Returns false when
    // there is no output; otherwise rect is the dirty rectangle clipped to it.
    bool processWhenStale(LayerRenderParams* params, const SxImageRgbaBytes* kept, SxFloatRect& rect);
    // Both tools take the brush set's size and opacities; both size sliders show the size.
    void applyMaskBrushSettings();
    // Makes tool the document's active tool and this layer's current one.
    void makeMaskToolCurrent(SxTool* tool);
    // The paint-on and paint-off tools with their tooltips and softness,
    // reporting to this layer: listed as its tools and in built, and made
    // brushOnTool and brushOffTool.
    BrushOnOffTools addBrushOnOffTools(const juce::String& onTooltip, const juce::String& offTooltip, float softness,
                                       std::vector<SxTool*>& built);
    // The end of building a tool row: applyMaskBrushSettings, the paint-on
    // tool made the document's active tool (the active one switched off
    // first), then the brush tool the brush set remembers made current.
    // False when it remembers neither.
    bool activateMaskTools();
    // Records in the brush set whether each brush tool is active.
    void rememberActiveMaskTool();

    // The size and opacity sliders of the two option rows while they are
    // shown; any may be null.
    struct MaskRowSliders
    {
        SxSlider* onSize;
        SxSlider* offSize;
        SxSlider* onOpacity;
        SxSlider* offOpacity;
    };
    // The rows buildMaskToolRow makes; a class that builds its own rows
    // answers with those.
    virtual MaskRowSliders getMaskRowSliders() const;
    // The tool an unmodified letter key (upper case) makes current: 'B' the
    // paint-on tool, 'E' the paint-off one; null for any other key.
    virtual SxTool* getToolOfKey(juce::juce_wchar code) const;
    // The size sliders' range when no slider is there to ask.
    static constexpr double smallestMaskBrush = 10.0;
    static constexpr double largestMaskBrush = 250.0;

    // The option rows' sliders while they are shown (the tools own them).
    SxSlider* maskOnSizeSlider = nullptr;
    SxSlider* maskOffSizeSlider = nullptr;
    SxSlider* maskOnOpacitySlider = nullptr;
    SxSlider* maskOffOpacitySlider = nullptr;

    SxImageAlphaByte* brushMask = nullptr;
    std::vector<SxPointMask> pointMasks;
    bool strokeInProgress = false;
    // Whether the stroke in progress removes (the brush-off tool).
    bool strokeRemoves = false;
    SxBrush* strokeBrush = nullptr;

private:
    void buildMaskOptionRow(SxTool& tool, int row);
    // Deletes the tools and forgets their option rows.
    void deleteMaskTools();
    std::vector<SxTool*> builtMaskTools;
    // Fill (true) or Clear (false): the whole mask on or off, the strokes dropped.
    void resetBrushMask(bool filled);
};
