#pragma once

#include <vector>

#include "foundation/SxPlacement.h"
#include "foundation/SxPointList.h"
#include "image/SxTensorField.h"
#include "layers/Layer.h"
#include "layers/LayerSettingsTable.h"
#include "tools/SxDrawOnCanvasComponent.h"
#include "tools/SxPlacementToolCallback.h"
#include "widgets/SxNamingDialog.h"

class ColorComponent;
class SegmentController;
class SxCenterResizePlacementTool;
class SxColorButton;
class SxColorChipSelectionSlider;
class SxComboBox;
class SxImageAlphaByte;
class SxImageButton;
class SxImageRgbaBytes;
class SxLabelSegmentController;
class SxLabelSlider;
class SxLayoutComponent;
class SxScrollerLookAndFeel;
class SxThreeImageButton;

// The artist's signature ("Signature"): a typed text in an installed font or
// strokes drawn by hand, placed in a box over the painting and painted with
// brush dabs in the signature colour, along the letters, grained and lit by
// the canvas.
//
// Threads: settings, controls and tools live on the message thread; process,
// renderWithCache and buildSignatureMask run on whichever thread renders the
// stack (the text is drawn into an image there, with no window needed).
class VelumbraSignatureLayer : public Layer,
                               public SxDrawOnCanvasComponentCallback,
                               public SxDrawCanvasDialogCallback,
                               public SxPlacementToolCallback,
                               public juce::ComboBox::Listener,
                               public juce::TextEditor::Listener,
                               public SxTextEditSimpleDialogCallback
{
public:
    // The reference frame of the drawn strokes and the first box size.
    static constexpr float boxWidth = 700.0f;
    static constexpr float boxHeight = 250.0f;
    // The surface of the preview pad and the editor: twice the frame.
    static constexpr int padWidth = 1400;
    static constexpr int padHeight = 500;
    // The first text heights tried when fitting the text into the box.
    static constexpr int largestTextHeight = 3550;
    static constexpr int smallestTextHeight = 8;

    VelumbraSignatureLayer();
    ~VelumbraSignatureLayer() override;

    //==== Identity and settings =================================================
    juce::String getClassName() const override { return "VelumbraSignatureLayer"; }
    Layer* createInstance() const override;
    juce::String getTypeName() const override;
    juce::String getCategoryName() const override;
    void initSettings() override;
    void randomizeSettings() override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;
    // The key of stroke list index: the first 18 drop one leading character
    // of "signatureDrawList:" each; later ones append their index to it.
    static juce::String strokeListKey(int index);

    //==== Images =================================================================
    // The box back at 700 x 250 in the image centre and a clean pad; the
    // strokes stay.
    void sourceImageChanged(SxImageRgbaBytes* image, bool flag) override;
    void releaseImages() override;
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override;
    bool isCanvasLayer() const override { return false; }
    // Its page scrolls with a scroll bar and the wheel.
    bool showsTabScrollbar() const override { return true; }

    //==== Render (VelumbraSignatureLayerRender.cpp) ================================
    void process(LayerRenderParams* params) override;
    SxImageRgbaBytes* renderWithCache(LayerRenderParams* params) override;
    // The signature at the box size: the typed text drawn, or the strokes
    // stamped. A box larger than maxPixels (0: no bound) is built smaller at
    // its aspect ratio; the caller's transform stretches it. Null for an
    // empty or broken box.
    SxImageAlphaByte* buildSignatureMask(int width, int height, juce::int64 maxPixels = 0);
    // The text height the fitting takes for a box of width x height.
    int findTextHeight(int width, int height) const;
    // The number of dabs the last render drew.
    int getLastDabCount() const noexcept { return lastDabCount; }
    SxImageRgbaBytes* getSignatureImage() const noexcept { return signatureImage; }

    //==== Fonts =====================================================================
    // The installed typefaces (names as the framework lists them), ids from 1.
    static const juce::StringArray& getFontList();
    // The id of a typeface name, or 0 when it is not installed.
    static int findFontId(const juce::String& typefaceName);
    // The font of an id at a height; the framework's default font for an id
    // outside the list.
    static juce::Font fontForId(int id, float height);
    // The font box shared by every signature layer; made on the message thread
    // with the first controls, deleted at shutdown.
    static SxComboBox* getSharedFontCombo(bool create);
    static void deleteSharedFontCombo();

    //==== Controls and tools (VelumbraSignatureLayerControls.cpp) ====================
    void buildControls() override;
    juce::Component* buildToolButtons() override;
    void refreshControls() override;
    void destroyControls() override;
    void controlChanged(juce::Component* control) override;
    void segmentChanged(int index, SegmentController* bar) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    using Layer::comboBoxChanged;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void textEdited(juce::String text, SxTextEditSimpleDialog* dialog) override;
    void drawingApplied(SxDrawCanvasDialogComponent* dialog, std::vector<SxStrokePointList> strokes) override;

    // A drag shows a quarter-size preview: the unplaced mask drawn through the
    // placement scaled by 0.25, darkening by up to 155 / 255.
    void placementChanged(SxTool* tool, SxPlacement* placement, SxPlacement previous, bool committed) override;
    std::vector<SxPlacement*> getPlacements(SxTool* tool) override { return {&signaturePlacement}; }
    bool shouldRenderWhileEditing(SxTool* tool) override { return false; }
    SxImageRgbaBytes* getDragPreview() const noexcept { return dragPreview; }

    //==== Settings ====================================================================
    int sigStyle = 0;                 // "sigStyle": 0 Type, 1 Paint
    int alignmentMode = 0;            // "alignmentMode": 0 left, 1 centre, 2 right
    juce::String text{"Signature"};   // "text"
    int currentSelectedFont = 0;      // "currentSelectedFont": id in the font list
    int textSpacingMode = 0;          // "textSpacingMode": 0 Single, 1 Double
    float brushSize = 0.0f;           // "mBrushSize"
    float brushThickness = 0.0f;      // "brushThickness"
    float overlayStrength = 0.0f;     // "overlayStrength" (kept, not painted)
    juce::String overlayTextureFileName; // "overlayTextureFileName" (kept, not painted)
    float randomSeed = 0.0f;          // "randomSeed"
    float sizeJitter = 0.0f;          // "sizeJitter"
    SxRgbaPixel sigColor{255, 255, 255, 255}; // "sigColor.red" ...
    float sigColorStrength = 0.0f;    // "sigColorStrength"
    std::vector<SxStrokePointList> signatureStrokes;
    SxPlacement signaturePlacement{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    // The text was edited and not yet applied: the render shows the old one.
    bool applyPending = false;

    SxImageAlphaByte* getPadMask() const noexcept { return padMask; }
    SxImageAlphaByte* getUnplacedMask() const noexcept { return unplacedMask; }
    const SxTensorField& getTensorField() const noexcept { return tensorField; }

    // The controls while they are shown (owned by the page and the tool).
    SxLabelSegmentController* sigStyleSegment = nullptr;
    ColorComponent* paintPanel = nullptr;
    ColorComponent* typePanel = nullptr;
    SxDrawOnCanvasComponent* previewPad = nullptr;
    SxColorButton* previewButton = nullptr;
    SxThreeImageButton* editButton = nullptr;
    SxDrawCanvasDialogComponent* drawDialog = nullptr;
    SxColorChipSelectionSlider* paintColourChip = nullptr;
    SxColorChipSelectionSlider* textColourChip = nullptr;
    SegmentController* lineSpacingSegment = nullptr;
    SegmentController* alignmentSegment = nullptr;
    juce::TextEditor* textEditor = nullptr;
    SxThreeImageButton* applyButton = nullptr;
    SxCenterResizePlacementTool* placementTool = nullptr;
    SxImageButton* resetImageToolButton = nullptr;

    static const LayerSettingsTable<VelumbraSignatureLayer>& settingsTable();

private:
    // The box of a new image: its centre, 700 x 250, upright.
    void resetPlacement(float imageWidth, float imageHeight);
    SxStrokePoint getWorkingSize() const;
    // Values from outside made safe to paint with.
    void clampLoadedValues();
    void deleteCaches() noexcept;
    void forgetControls() noexcept;
    void deleteTool();
    // The rows of a control change: no pending edit, refreshed, an undo
    // step and a whole render.
    void commitChange();

    SxImageAlphaByte* padMask = nullptr;
    SxImageAlphaByte* unplacedMask = nullptr;
    SxImageRgbaBytes* signatureImage = nullptr;
    SxImageRgbaBytes* dragPreview = nullptr;
    SxTensorField tensorField;
    std::unique_ptr<SxScrollerLookAndFeel> editorScrollerLook;
    int lastDabCount = 0;
};
