#pragma once

#include "extras/tools/SxEyeDropperTool.h"
#include "image/SxHandTintStroke.h"
#include "layers/AddonCallback.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxToolCallbacks.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxToolCallback.h"
#include "widgets/SxToolkitCallbacks.h"

class SxImageAlphaByte;
class SxLayoutComponent;
class SxLabelColorPickerWithColorHistory;
class SxTabController;
class ColorHistoryAddon;

// What an owner may do with a hand-tint add-on's dabs, strokes and
// eyedropper picks (build the colour-selection mask, tint the photo).
class HandTintDelegate : public SxBrushLineToolCallback
{
public:
    virtual void colorPointPicked(SxEyeDropperTool* tool, const SxStrokePoint& imagePoint, bool shiftHeld) {}
};

// Hand tint: paint over the photo in a chosen colour with one brush, erase
// that paint with the other, and pick photo colours with the eyedropper to
// limit where paint goes. Every stroke is recorded with its per-point brush
// diameters, colour, opacity, colour tolerance and mask colours; the owner
// replays them into a mask (renderStrokes). Dabs, strokes and picks also go
// to an optional delegate. The controls sit on a tab page section
// (buildPanel) or, in the tool-bar layout, in the brush tools' option areas.
class HandTintBrushPointListAddon : public SxBrushLineToolCallback,
                                    public AddonCallback,
                                    public SxColorPickerCallback,
                                    public SxToolCallback,
                                    public juce::Button::Listener,
                                    public juce::Slider::Listener,
                                    public SxEyeDropperToolCallback
{
public:
    HandTintBrushPointListAddon(Layer& owner, bool filled);
    ~HandTintBrushPointListAddon() override;

    // The settings every hand-tint add-on of the process shares.
    struct Shared
    {
        float brushSize;
        float opacity;
        float softness;
        float hueVariance;
        // 0 brush on, 1 brush off, 2 eyedropper, -1 none.
        int selectedTool;
    };
    static inline Shared shared{120.0f, 1.0f, 1.0f, 0.5f, 0};

    //==== The brush tools' callback =================================================
    SxImageAlphaByte* getMaskImage() override { return nullptr; }
    float getDabSpacing(float dabWidth) override { return dabWidth / 5.0f; }
    void stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint previous, SxBrush* brush,
                  bool eraseMode) override;
    void strokeCommitted(SxTool* tool, const SxStrokePointList& points) override;
    bool shouldRerenderDirtyArea() override { return false; }

    //==== Own operations =============================================================
    virtual SxStrokePointList takePendingPoints();
    // Toggles filled; erasing strokes become painting ones and the others erasing.
    virtual void invertStrokes();
    virtual bool isPaintToolSelected() const;
    virtual bool isEraseToolSelected() const;
    // Replays into mask: 0 all strokes; 1 the dabs since the last call of
    // the stroke in progress; 2 the whole stroke in progress; 3 all strokes
    // and then the stroke in progress. 1 and 2 take the pending points.
    virtual void renderStrokes(SxImageAlphaByte& mask, int mode);
    // 0 here: strokes of the brush-on tool paint the chosen colour.
    virtual int getPaintStrokeStyle() const { return 0; }
    // 'B'/'O', 'E' and 'I' switch tools (false, so the owner may act too);
    // '[' and ']' step the shared size by 6 below 50, else 12, within 5..250.
    virtual bool keyPressed(int key);
    // The tool of the shared selection becomes current (none for -1).
    virtual void activateSelectedTool();
    virtual void updateActiveToolCursor();
    // The controls' section on page (normal layout) or just the colour
    // picker (tool-bar layout).
    virtual void buildPanel(SxLayoutComponent& page);

    //==== The add-on ================================================================
    void refresh() override;
    bool controlChanged(juce::Component* control) override;
    virtual void createTools();
    void buildControls(Layer* owner) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void imageChanged(SxImageRgbaBytes* image, bool flag) override;
    // Remembers the active tool, hands the tools back and forgets every
    // pointer into the panel.
    void controlsClosed() override;
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void process(LayerRenderParams*) override {}

    //==== Other callbacks ===========================================================
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void toolActivated(SxTool* tool, bool active) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }
    void pointPicked(SxEyeDropperTool* tool, const SxStrokePoint& imagePoint, bool shiftHeld) override;

    // Hands the colour picker's changes to controlChanged. A member, not a
    // base: SxControlChangedCallback's controlChanged returns nothing and the
    // add-on's answers a bool, so one class cannot override both.
    struct ControlForwarder : SxControlChangedCallback
    {
        explicit ControlForwarder(HandTintBrushPointListAddon& a) : addon(a) {}
        void controlChanged(juce::Component* control) override { addon.controlChanged(control); }
        HandTintBrushPointListAddon& addon;
    };
    ControlForwarder controlForwarder{*this};

    // The history the colour picker edits; the main component's. Not owned.
    ColorHistoryAddon* colorHistory = nullptr;

    bool filled;
    bool strokeInProgress = false;
    SxRgbaPixel color;
    SxBrushLineTool* brushOnTool = nullptr;
    SxBrushLineTool* brushOffTool = nullptr;
    SxEyeDropperTool* eyeDropperTool = nullptr;
    juce::Button* clearSelectionButton = nullptr;
    SxLabelColorPickerWithColorHistory* colorPicker = nullptr;
    SxLayoutComponent* panelPage = nullptr;
    juce::String paletteLabelText{"Color Palette : "};
    SxHandTintStrokeList strokes;
    SxHandTintStroke currentStroke;
    SxTabController* tabController = nullptr;
    HandTintDelegate* delegate = nullptr;
    bool panelBuilt = false;
    SxHandTintStrokeList savedStrokes;
    SxStrokePointList pendingPoints;

protected:
    int styleOf(const SxTool* tool) const;
    // Each brush tool takes the shared size (and opacity) and rebuilds its cursor.
    void showSharedSettings(bool withOpacity);
    void addToolBarOptions(SxBrushLineTool& tool);
    virtual juce::String brushOnImage() const { return "icon_Mtab_brush_paint"; }
    virtual juce::String brushOnTooltip() const { return "Paint using a custom color : keyboard ( B )"; }
};

// Hand tint whose brush paints the photo's own colours back: style 2
// strokes, the original-colour brush icon, no colour picker.
class HandTintColorizeBrushPointListAddon : public HandTintBrushPointListAddon
{
public:
    using HandTintBrushPointListAddon::HandTintBrushPointListAddon;
    int getPaintStrokeStyle() const override { return SxHandTintStroke::colouriseStyle; }

protected:
    juce::String brushOnImage() const override { return "icon_Mtab_brush_orig"; }
    juce::String brushOnTooltip() const override { return "Paint using the original color : keyboard ( B )"; }
};
