#pragma once

#include "extras/tools/AddonTools.h"
#include "image/SxStroke.h"
#include "layers/AddonCallback.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxToolCallbacks.h"

class SxImageAlphaByte;

// Records what the user brushes as strokes instead of pixels: the brush-on
// and eraser line tools hand it every dab and every finished stroke, and the
// owner replays the strokes into a mask of any size when it renders
// (renderStrokes). For a full-resolution render the strokes are carried to
// the full size and put back afterwards. Fill, Clear and Invert reset or
// invert the list. The strokes are not saved.
//
// The tools belong to the add-on: built in buildControls, handed back and
// deleted in controlsClosed. Tools and controls run on the message thread;
// renderStrokes in the owner's render, restoreScale on the full-size worker.
class BrushPointListAddon : public SxBrushLineToolCallback, public AddonCallback
{
public:
    BrushPointListAddon(Layer& owner, bool filled);
    ~BrushPointListAddon() override;

    // The settings every point-list add-on of the process shares.
    static inline float sharedBrushSize = 120.0f;
    static inline float sharedOpacity = 1.0f;
    static inline float sharedSoftness = 1.0f;
    static inline SxRgbaPixel sharedStrokeColour{0, 0, 0, 0};

    //==== The line tools' callback ==================================================
    SxImageAlphaByte* getMaskImage() override { return nullptr; }
    float getDabSpacing(float dabWidth) override { return dabWidth / 5.0f; }
    // Records the dab in the stroke in progress and the pending points and
    // renders the dab's square at once.
    void stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint previous, SxBrush* brush,
                  bool eraseMode) override;
    // The finished stroke joins the list (erasing from the brush-off tool).
    void strokeCommitted(SxTool* tool, const SxStrokePointList& points) override;
    bool shouldRerenderDirtyArea() override { return false; }

    //==== Own operations =============================================================
    // The dabs since the last call; emptied.
    virtual SxStrokePointList takePendingPoints();
    // Toggles filled and swaps painting and erasing in every stroke.
    virtual void invertStrokes();
    // Replays into mask: 0 all strokes; 1 the dabs since the last call of
    // the stroke in progress; 2 the whole stroke in progress; 3 all strokes
    // and then the stroke in progress. 1 and 2 take the pending points.
    virtual void renderStrokes(SxImageAlphaByte& mask, int which);
    // '[' and ']' as the brush mask add-on's; false while a stroke is drawn.
    virtual bool keyPressed(int key);

    //==== The add-on ================================================================
    // The size sliders, and the Fill, Clear and Invert buttons of both rows.
    bool controlChanged(juce::Component* control) override;
    // Nothing while suppressControls is set.
    void buildControls(Layer* owner) override;
    void loadState(SxPropertySet&, LayerStateOptions*) override {}
    void saveState(SxPropertySet&, LayerStateOptions*) override {}
    void imageChanged(SxImageRgbaBytes* image, bool flag) override;
    void controlsClosed() override;
    // Keeps the strokes and carries them from from's size to to's.
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    // Puts the kept strokes back.
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;

    const SxStrokeList& getStrokes() const noexcept { return strokes; }
    const SxStroke& getCurrentStroke() const noexcept { return currentStroke; }
    const SxStrokePointList& getPendingPoints() const noexcept { return pendingPoints; }
    bool isFilled() const noexcept { return filled; }
    bool isStrokeInProgress() const noexcept { return strokeInProgress; }
    SxBrushLineTool* getBrushOnTool() const noexcept { return brushes.on; }
    SxBrushLineTool* getBrushOffTool() const noexcept { return brushes.off; }
    SxSlider* getBrushOnSizeSlider() const noexcept { return brushes.onSize; }
    SxSlider* getBrushOffSizeSlider() const noexcept { return brushes.offSize; }

    // A further receiver of dabs and committed strokes; not owned.
    SxBrushLineToolCallback* delegate = nullptr;
    // Every committed stroke asks the owner for a render.
    bool renderAfterCommit = false;

protected:
    // 1 (erasing) for the brush-off tool, else 0 (painting).
    int styleOf(const SxTool* tool) const noexcept;

    bool filled;
    bool strokeInProgress = false;
    AddonBrushPair<SxBrushLineTool> brushes;
    SxStrokeList strokes;
    SxStroke currentStroke;
    SxStrokeList savedStrokes;
    SxStrokePointList pendingPoints;
};
