#pragma once

#include <vector>

#include "foundation/SxDetailEllipse.h"
#include "layers/BrushMaskLayer.h"
#include "layers/LayerSettingsTable.h"
#include "tools/SxToolCallbacks.h"

class GenericImageList;
class Sprite;
class SpriteSheet;
class SxBrush;
class SxBrushSizeSlider;
class SxEllipseTool;
class SxImageAlphaByte;
class SxImageButton;
class SxImageRgbaBytes;
class SxLabelImageList;
class SxLabelSegmentController;
class SxLabelSlider;
class SxLayoutComponent;
class SxSlider;

// The base painting effect ("Alla Prima"): repaints the photo as thousands of
// textured brush dabs drawn on the GPU, oriented along the photo's
// brush-direction field and coloured from the photo. The user brushes the
// painting off and back on (the brush mask, kept as a replayable history of
// strokes) and marks detail regions with ellipses that receive smaller dabs.
// The stroke effects of the family derive from it and override its hooks.
//
// Threads: settings, masks and tools change on the message thread; process,
// renderWithCache and applyBrushEdits run on whichever thread renders the
// stack, process under the GPU render lock.
class VelumbraEffect : public BrushMaskLayer, public SxEllipseToolCallback
{
public:
    VelumbraEffect();
    ~VelumbraEffect() override;

    //==== Identity and settings ===============================================
    juce::String getClassName() const override { return "VelumbraEffect"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
    // The table's initSettings values, opacity 1 and no detail ellipses; then
    // randomizeSettings.
    void initSettings() override;
    // New random values for the settings that vary between paintings (the
    // system random source), in a fixed order: the table's rules, then the
    // finish.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;

    //==== Images ================================================================
    // A new photo starts without brush edits and detail regions.
    void sourceImageChanged(SxImageRgbaBytes* image, bool flag) override;
    void releaseImages() override;
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;

    //==== Rendering (VelumbraEffectRender.cpp) ===================================
    // The full render of the painting into paintImage; rebuilds the brush mask.
    void process(LayerRenderParams* params) override;
    // process when the cache is stale, then the painting composed through the
    // brush mask inside the dirty rectangle.
    SxImageRgbaBytes* renderWithCache(LayerRenderParams* params) override;

    //==== Operations of the effect family ========================================
    virtual void deselectAllEllipses();
    virtual bool usesDetailEllipses() const { return true; }
    // Hook at the start of process.
    virtual void prepareRender() {}
    // Hook that may recolour the colour source.
    virtual void recolorImage(SxImageRgbaBytes* colorSource, LayerRenderParams* params) {}
    virtual float adjustStrokeAngle(float angle) { return angle; }
    virtual float unitFactor() { return 1.0f; }
    // The sheet image of the current brush style (owned by the caller), its
    // atlas text, and the density, size and texture factors the style sets.
    // Null when the pack lacks the sheet.
    virtual SxImageRgbaBytes* selectBrushSheet(float& density, float& sizeFactor, float& textureFactor,
                                               juce::String& atlasText, LayerRenderParams* params);
    // The image the stroke colours come from: the photo layer's output.
    virtual SxImageRgbaBytes* getSourceImage(LayerRenderParams* params);
    // Alpha 0 in a border of width n (the right and bottom bands n + 1 wide).
    virtual void clearImageBorder(SxImageRgbaBytes* image, int n);
    // The artistic finish, overlaid on the colour source.
    virtual void applyOverlayTexture(SxImageRgbaBytes* colorSource, LayerRenderParams* params);
    // Whether paintStrokes reads the painted dabs from the painting: when it
    // does not, the dabs may stay on the GPU for the canvas light.
    virtual bool paintStrokesReadsPainting() const { return bristleStyle == 2; }
    // The bristle-depth pass of the smooth bristle style. The passed sprites
    // are only freed; the pass builds its own.
    virtual void paintStrokes(SxImageRgbaBytes* paintImage, std::vector<Sprite*> strokes, SpriteSheet* sheet,
                              LayerRenderParams* params, int unused);
    // Composes the layer output inside rect (inclusive) through the brush mask.
    virtual void applyBrushEdits(LayerRenderParams* params, const SxFloatRect& rect);
    // The size of the colour source of a width x height painting: the
    // painting fitted into the working-size box, keeping its aspect ratio
    // (enlarged as well as reduced).
    void getColourSourceSize(int width, int height, int& sourceWidth, int& sourceHeight) const;

    //==== Brush masks and detail ellipses (VelumbraEffectMasks.cpp) ==============
    // The family's shared brush.
    BrushSet getBrushSet() const override
    {
        return {&sharedBrushSize, &paintOnOpacity, &paintOffOpacity, &brushOnToolWasActive, &brushOffToolWasActive};
    }
    void ellipsesChanged() override;
    std::vector<SxDetailEllipse>& getEllipses() override { return detailEllipses; }
    // A new ellipse over the middle of the working image (W x H): centre
    // (W / 2, H / 2), radii (W / 5, H / 5), a small random tilt, feather 0.4,
    // selected.
    SxDetailEllipse makeDefaultEllipse();

    //==== Control panel and tool bar (VelumbraEffectControls.cpp) =================
    // The "Adjust" page: the settings as captioned sliders, the brush-style
    // and finish lists, the bristle segments and the three link holders.
    void buildControls() override;
    // The brush-on and brush-off tools and, when the effect uses detail
    // ellipses, the ellipse tool, each with its option row; the remembered
    // tool is made current. The tool strip of the main component shows the
    // tools, so there is no panel of the layer's own: returns null.
    juce::Component* buildToolButtons() override;
    // Selects the current finish and brush style in the lists, shows the link
    // states, binds the linked sliders to the shared or own values, lets the
    // ellipse buttons follow the ellipses, then reloads every control.
    void refreshControls() override;
    // Remembers which tool was active for the next layer shown, forgets the
    // controls and deletes the tools.
    void destroyControls() override;
    bool showsTabScrollbar() const override { return true; }
    // The dispatch of every control of the page and of the option rows.
    void controlChanged(juce::Component* control) override;
    void imageListItemChosen(GenericImageList* list, int index) override { imageListItemSelected(list, index); }
    // A brush style or a finish was chosen; an unchanged choice (the lists
    // report their index again after every panel movement) changes nothing.
    virtual void imageListItemSelected(GenericImageList* list, int index);
    // D makes the ellipse tool current, B and E the brush tools (keys that
    // are reported as not handled; [ and ] make the shared brush smaller or
    // larger).
    SxTool* getToolOfKey(juce::juce_wchar code) const override;

    // The controls while they are shown (owned by the page and the tools).
    SxLayoutComponent* canvasStrengthHolder = nullptr;
    SxLayoutComponent* colorEnhanceHolder = nullptr;
    SxLayoutComponent* artisticFinishHolder = nullptr;
    SxLabelSlider* canvasStrengthSlider = nullptr;
    SxLabelSlider* colorEnhanceSlider = nullptr;
    SxLabelSlider* artisticFinishStrengthSlider = nullptr;
    SxImageButton* canvasStrengthLinkButton = nullptr;
    SxImageButton* colorEnhanceLinkButton = nullptr;
    SxImageButton* artisticFinishLinkButton = nullptr;
    SxLabelImageList* brushStyleList = nullptr;
    GenericImageList* finishList = nullptr;
    SxLabelSegmentController* bristleStyleSegment = nullptr;
    SxBrushSizeSlider* brushOnSizeSlider = nullptr;
    SxBrushSizeSlider* brushOffSizeSlider = nullptr;
    SxSlider* brushOnOpacitySlider = nullptr;
    SxSlider* brushOffOpacitySlider = nullptr;
    SxEllipseTool* ellipseTool = nullptr;
    SxImageButton* addEllipseButton = nullptr;
    SxImageButton* removeEllipseButton = nullptr;
    SxLabelSlider* detailSizeSlider = nullptr;

    //==== Settings (stored under the keys in quotes) ===============================
    float seed = 0.0f;                 // "seed" 0..100
    float brushSize = 0.25f;           // "mBrushSize"
    float brushThickness = 0.75f;      // "brushThickness"
    int brushStyle = 1;                // "brushStyle" 0..10
    float overlayStrength = 0.0f;      // "overlayStrength"
    juce::String overlayTextureFileName{"Artistic_01"}; // "overlayTextureFileName"
    float variation = 0.125f;          // "mVariation"
    float canvasDepth = 0.25f;         // "canvasDepth"
    float saturation = 0.0f;           // "saturation"
    float hueShift = 0.0f;             // "hueShift" (kept, not read)
    float strokeColorShift = 0.0f;     // "strokeColorShift"
    float bristleDepth = 0.35f;        // "bristleDepth"
    float bristleStrength = 0.35f;     // "bristleStrength"
    int bristleStyle = 0;              // "bristleStyle" 0 Textured, 1 Thick, 2 Smooth
    float spill = 0.0f;                // "spill"
    // "initialFill" is the brush mask's (true for this family).
    float detailBrushSize = 0.15f;     // "detailBrushSize"

    //==== Settings shared by every layer of the family ==============================
    // The finish texture name shared when linked lives with the process
    // globals (getSharedArtisticFinishName).
    static bool canvasStrengthLinked;
    static bool colorEnhanceLinked;
    static bool artisticFinishLinked;
    static float canvasStrengthGlobal;
    static float colorEnhanceStrengthGlobal;
    static float artisticFinishStrengthGlobal;
    static float sharedBrushSize;
    static float paintOnOpacity;
    static float paintOffOpacity;
    static bool brushOnToolWasActive;
    static bool brushOffToolWasActive;
    static bool ellipseToolWasActive;
    // What a control of the linked settings does in every layer that shares
    // them (the family and Soft Paint), given the layer's own values: a
    // linked strength marks every layer of manager dirty; a link button
    // links (the layer's values become the shared ones) or unlinks (the
    // shared values stay and every layer goes back to its own) and marks
    // every layer dirty. False for any other control.
    static bool linkedSettingChanged(const juce::String& name, LayerManager* manager, float ownCanvasDepth,
                                     float ownSaturation, float ownOverlayStrength,
                                     const juce::String& ownOverlayName);
    // The finish at index of the finish list chosen by a layer whose own
    // finish is ownOverlayName: while linked the shared finish changes and
    // every layer of manager is marked dirty, otherwise ownOverlayName does.
    // False, with nothing changed, for an index outside the pack's finishes
    // and for the finish already in effect.
    static bool artisticFinishChosen(int index, juce::String& ownOverlayName, LayerManager* manager);

    //==== State ======================================================================
    SxImageRgbaBytes* getPaintImage() const noexcept { return paintImage; }

protected:
    // The settings of the table form: key, member, initSettings value, the
    // value a state without the key loads, control; the random rules in the
    // order randomizeSettings draws them. A subclass's table extends it:
    // LayerSettingsTable<Sub>::extending(VelumbraEffect::getSettingsTable()).
    static const LayerSettingsTable<VelumbraEffect>& getSettingsTable();
    // The brush style in 0..10: a stored value outside maps to the nearest one.
    int getValidBrushStyle() const noexcept;
    // The linked or own values of the shared settings.
    float getEffectiveCanvasDepth() const noexcept;
    float getEffectiveSaturation() const noexcept;
    float getEffectiveOverlayStrength() const noexcept;
    juce::String getEffectiveOverlayName() const;
    // What the two stroke grids of one render share.
    struct StrokeGrid
    {
        SpriteSheet* sheet = nullptr;
        // The colour source and its scale relative to the painting.
        const SxImageRgbaBytes* colours = nullptr;
        float colourScale = 1.0f;
        float density = 1.0f;
        float sizeFactor = 1.0f;
        // The bristle texture strength D.
        float textureStrength = 1.0f;
        int width = 0;
        int height = 0;
    };
    // The dabs of the whole painting, of size strokeSize, appended in grid order.
    void addMainStrokes(std::vector<Sprite*>& strokes, const StrokeGrid& grid, float strokeSize);
    // The smaller dabs inside the detail ellipses, appended in grid order.
    void addDetailStrokes(std::vector<Sprite*>& strokes, const StrokeGrid& grid, LayerRenderParams* params);
    // A dab's colour from the colour source at painting position (x, y), with
    // its brightness as the first option and the hue jitter.
    virtual void colourStroke(Sprite& sprite, const StrokeGrid& grid, int x, int y);
    // What the render takes from the settings; a style of the family may
    // answer otherwise. The saturation amount of the colour source:
    virtual float getColourSourceSaturation() const { return getEffectiveSaturation(); }
    // Whether the sheet gets bristle edges from its alpha:
    virtual bool makesBristleEdges() const { return bristleStyle == 0 || bristleStyle == 1; }
    // The stroke renderer's colour spill and relief strength:
    virtual float getStrokeSpill() const { return spill; }
    virtual float getStrokeReliefStrength(const LayerRenderParams& params) const;

    std::vector<SxDetailEllipse> detailEllipses;
    SxImageRgbaBytes* paintImage = nullptr;

private:
    // The tool row's parts (VelumbraEffectControls.cpp).
    void buildBrushOptionRow(SxTool& tool, int row);
    void buildEllipseOptionRow(SxTool& tool);
    // The brush option rows' sliders.
    MaskRowSliders getMaskRowSliders() const override;
    // The add and remove buttons and the detail size slider follow the
    // number of ellipses.
    void updateEllipseButtons();
    void forgetControls() noexcept;
    // Deletes the tools this layer built (the document forgets an active one).
    void deleteBuiltTools();
    std::vector<SxTool*> builtTools;

    void deletePaintImage() noexcept;
    // Scales the committed strokes and the detail ellipses from an image of
    // oldSize to one of newSize.
    void rescaleMarks(const SxStrokePoint& newSize, const SxStrokePoint& oldSize);
};
