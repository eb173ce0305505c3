#pragma once

#include "foundation/SxPlacement.h"
#include "layers/CanvasLayerBase.h"
#include "widgets/SxCustomImageComponentCallback.h"
#include "tools/SxPlacementToolCallback.h"

class GenericImageList;
class SxCustomImageComponent;
class SxImageAlphaByte;
class SxImageButton;
class SxImageRgbaBytes;
class SxLabelComboBox;
class SxLabelImageList;
class SxLayoutComponent;
class SxPlacementTool;

// The canvas layer of every document: the canvas colour lit as a woven
// relief, and a painted edge. During the stack render its output stays
// transparent, so the effects above paint onto an empty image; after all
// layers have rendered, its final pass composes the finished painting over
// the canvas through the painted-edge mask, whose border is brushed with
// dabs that follow the edge's outline.
//
// The edge mask comes from the edge style: 0 a grey edge picture of the
// resource pack (by name), 1 a rectangle slightly inside the image border,
// 2 the user's own picture. The edge placement maps the edge picture's unit
// square into the document.
class CanvasEffectV2 : public CanvasLayerBase, public SxPlacementToolCallback, public SxCustomImageComponentCallback
{
public:
    CanvasEffectV2();
    ~CanvasEffectV2() override;

    //==== Identity and settings =================================================
    juce::String getClassName() const override { return "CanvasEffectV2"; }
    Layer* createInstance() const override;
    // The fixed canvas defaults and 0.75 for the three edge strengths; then
    // randomizeSettings.
    void initSettings() override;
    // Random edge strengths, canvas settings, edge style (never Custom) and
    // edge picture; the edge mask is rebuilt at the next render.
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;

    //==== Images ==================================================================
    // Drops the edge mask, the custom edge and the canvas image; the edge
    // placement spreads over the new image.
    void sourceImageChanged(SxImageRgbaBytes* image, bool flag) override;
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;

    //==== Controls (CanvasEffectV2Controls.cpp) =====================================
    // The canvas rows, the edge row (style, edge list or custom picture) and
    // the three edge sliders on the "Adjust" page.
    void buildControls() override;
    // The placement tool that moves the painted edge, with its reset and
    // invert buttons; the tool's option row is returned. The layer makes
    // the tool once and keeps it for its lifetime.
    juce::Component* buildToolButtons() override;
    // Reloads the controls from the settings and shows the edge rows the
    // style asks for (animated).
    void refreshControls() override;
    void destroyControls() override;
    // Which edge rows show: the edge list in style 0, the custom picture in
    // style 2, "Painted Edge" in both, and "Edge Stroke Size" and "Edge
    // Blend" with them only while the painted edge is above 0. Nothing
    // before the controls exist.
    void updateEdgeRows(bool immediate);
    // Every control of the layer ends here; the change is dispatched on the
    // control's name.
    void controlChanged(juce::Component* control) override;
    // The edge list: a new edge picture renders and records an undo step;
    // the list's repeated report of the unchanged entry does nothing.
    void imageListItemChosen(GenericImageList* list, int index) override;

    //==== Rendering (CanvasEffectV2Render.cpp) ======================================
    bool hasFinalPass() const override { return true; }
    // A transparent output, the painted-edge mask and the canvas image.
    void process(LayerRenderParams* params) override;
    // The finished painting (the input) over the canvas through the
    // painted-edge mask, inside the dirty rectangle.
    SxImageRgbaBytes* renderFinalPass(LayerRenderParams* params) override;
    // Builds the edge mask when it is missing.
    virtual void buildEdgeMask(LayerRenderParams* params);
    // Rebuilds the painted-edge mask from the edge mask, its placement and
    // brush dabs along its outline.
    virtual void paintEdge(LayerRenderParams* params);
    // Whether paintEdge leaves out the dabs that cannot change the brushed
    // edge (those in the mask's solid inside or outside); the picture is the
    // same either way, only faster with. Tests turn it off to compare.
    bool dropsHiddenEdgeDabs = true;

    //==== Placement tool and custom picture ==========================================
    bool wantsImage() override { return true; }
    void placementChanged(SxTool* tool, SxPlacement* placement, SxPlacement previous, bool committed) override;
    std::vector<SxPlacement*> getPlacements(SxTool* tool) override { return {&edgePlacement}; }
    bool shouldRenderWhileEditing(SxTool* tool) override { return false; }
    // The picture becomes the custom edge (grey) and the style Custom.
    void imageChosen(SxImageRgbaBytes* image, juce::File file) override;
    // Back to style 0 when there is no custom edge.
    void imageChooserCancelled() override;
    void imageRemoved() override {}
    // The reset button: the edge placement over the whole working image.
    void resetEdgePlacement();
    // The invert button: the custom edge inverted (when there is one).
    void invertCustomEdge();
    // The edge list: the entry of "Thumbnail_Edges" at index becomes the edge.
    void selectEdgeImage(int index);
    // Forgets the edge mask so the next render rebuilds it.
    void dropEdgeMask() noexcept;

    //==== Settings ======================================================================
    float strokeSizeStrength = 0.75f;
    float canvasBlendStrength = 0.75f;
    float paintedEdgeStrength = 0.75f;
    int paintedEdgeStyleMode = 0;
    juce::String edgeImageName{"aNone"};
    juce::String customEdgeName;
    SxPlacement edgePlacement{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    // The placement tool of the tool row once built; owned by the layer
    // (see edgeTool) from then on.
    SxTool* placementTool = nullptr;

    //==== Controls while they exist (owned by the page) ===================================
    SxLayoutComponent* edgeRow = nullptr;
    SxLabelComboBox* styleComboBox = nullptr;
    SxCustomImageComponent* customImageComponent = nullptr;
    SxLabelImageList* edgeImageList = nullptr;
    SxLabelSlider* paintedEdgeSlider = nullptr;
    SxLabelSlider* strokeSizeSlider = nullptr;
    SxLabelSlider* canvasBlendSlider = nullptr;
    // The placement tool and its option row's controls (owned by the tool).
    SxPlacementTool* edgeTool = nullptr;
    SxImageButton* resetImageToolButton = nullptr;
    juce::Label* inverseLabel = nullptr;
    SxImageButton* inverseButton = nullptr;

    //==== State ==========================================================================
    SxImageAlphaByte* getCustomEdge() const noexcept { return customEdge; }
    // Takes a reference to edge (null clears it).
    void setCustomEdge(SxImageAlphaByte* edge) noexcept;
    SxImageAlphaByte* getEdgeMask() const noexcept { return edgeMask; }
    SxImageAlphaByte* getPaintedEdgeMask() const noexcept { return paintedEdgeMask; }
    SxImageRgbaBytes* getCanvasImage() const noexcept { return canvasImage; }
    SxImageRgbaBytes* getDragPreview() const noexcept { return dragPreview; }

    static constexpr int styleArtisticEdge = 0;
    static constexpr int styleSquare = 1;
    static constexpr int styleCustom = 2;

private:
    // The working image's size (the layer's output, or 1000 x 1000, without one).
    SxStrokePoint getWorkingSize() const;
    // The placement over a W x H image: centre (W / 2, H / 2), scale (W, H).
    void setWholeImagePlacement(float width, float height);
    // The canvas texture scale K of a render: (canvasScale x 0.25 + 0.125) x scale.
    float getTextureScale(const LayerRenderParams& params) const noexcept;
    void deleteCanvasImage() noexcept;
    // Takes the placement tool out of the tool list and deletes it (the
    // application forgets it first when it is active).
    void deleteEdgeTool();

    // The painted-edge masks and canvas images of the last renders, kept
    // with the settings and size they were made for, so a render whose
    // canvas inputs did not change (another layer's setting did) reuses them.
    // Two of each: the working size and the full size take turns.
    template <typename Image>
    struct Kept
    {
        juce::String key;
        Image* image = nullptr;
        juce::uint64 used = 0;
    };
    static constexpr int keptCount = 2;
    Kept<SxImageAlphaByte> keptEdges[keptCount];
    Kept<SxImageRgbaBytes> keptCanvases[keptCount];
    juce::uint64 keptUse = 0;
    // Counts the edge masks built, so a new edge picture never matches a kept one.
    int edgeMaskBuilds = 0;

    juce::String getEdgeKey(const LayerRenderParams& params, int width, int height) const;
    juce::String getCanvasKey(float textureScale, int width, int height) const;
    // The kept image of the key with one more reference, or null.
    template <typename Image>
    Image* findKept(Kept<Image> (&kept)[keptCount], const juce::String& key);
    // Keeps a reference to image under key in place of the oldest entry.
    template <typename Image>
    void keep(Kept<Image> (&kept)[keptCount], const juce::String& key, Image* image);
    void forgetKeptImages() noexcept;
    // The canvas of the size at the texture scale, from the kept ones or
    // rendered and kept; the caller releases it.
    SxImageRgbaBytes* getCanvas(int width, int height, float textureScale);

    SxImageAlphaByte* customEdge = nullptr;
    SxImageAlphaByte* edgeMask = nullptr;
    SxImageAlphaByte* paintedEdgeMask = nullptr;
    SxImageRgbaBytes* canvasImage = nullptr;
    SxImageRgbaBytes* dragPreview = nullptr;
};
