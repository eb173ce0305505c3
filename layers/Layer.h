#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "layers/LayerRenderParams.h"
#include "layers/LayerStateOptions.h"
#include "widgets/SxToolkitCallbacks.h"

class AddonCallback;
class SxCanvasView;
class LayerCallback;
class LayerManager;
class LayerPanelRow;
class SxTool;
class SxImageRgbaBytes;
class SxMainTabComponent;
class SxPropertySet;

// One entry of the document's layer stack: the photo layer at the bottom and
// every painting effect above it. A layer turns the image of the layers below
// into its own output image and keeps that output as a cache until it is
// marked dirty; it owns the tools and the control-panel pages that edit its
// settings, and saves and restores those settings as a property set.
//
// Every layer kind names itself with getClassName: the stable name under which
// stacks store it and the registry finds it (type names of the compiler are
// not stable across compilers, so they are never used for this).
//
// Threads: layers are used on the message thread, except renderWithCache,
// process, allocateOutputImage, renderFinalPass and what they call, which run
// on whichever thread runs LayerManager::render. Only one render runs at a
// time; the layer takes no lock of its own.
class Layer : public GenericImageListCallback,
              public SegmentControllerCallback,
              public juce::Button::Listener,
              public SxControlChangedCallback,
              public juce::Slider::Listener,
              public juce::MultiTimer,
              public SxMainTabComponentCallback,
              public SxTabPageOwner,
              public SxComboBoxCallback
{
public:
    ~Layer() override;

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    //==== Identity and settings ===============================================
    // The class name stored in saved stacks ("VelumbraEffect", ...).
    virtual juce::String getClassName() const = 0;
    // A new default-constructed layer of the same class.
    virtual Layer* createInstance() const = 0;
    // Makes this layer a copy of other (same class assumed): settings and
    // sub-layers, not selected, dirty.
    virtual void copySettingsFrom(Layer& other);
    // The shown name of the layer kind; "Layer" here.
    virtual juce::String getTypeName() const;
    // The preset category; the type name unless replaced.
    virtual juce::String getCategoryName() const;
    // The user-given name, or the type name when that is empty.
    virtual juce::String getName() const;
    virtual bool getExtraFlag() const { return extraFlag; }
    virtual void initSettings() {}
    virtual void resetRequested() {}
    virtual void randomizeSettings() {}
    virtual void shuffleSettings();
    // Writes "layerName", "layerOpacity" and "visible" after the add-ons' keys.
    virtual void saveState(SxPropertySet& set, LayerStateOptions* options);
    // Reads what saveState writes (missing keys take their defaults) and
    // marks the layer dirty.
    virtual void loadState(SxPropertySet& set, LayerStateOptions* options);
    virtual void presetsChanged() {}
    // Whether the layer kind's user preset folder holds more than one file.
    virtual bool hasUserPresets();

    //==== Tools ================================================================
    // Deletes every tool; an active one is forgotten by the application first.
    virtual void deleteTools();
    // Appends; the first tool of the list becomes current.
    virtual void addTool(SxTool* tool);
    // Removes every entry equal to tool (not deleted); the first remaining
    // tool, or none, becomes current.
    virtual void removeTool(SxTool* tool);
    virtual SxTool* getCurrentTool() const { return currentTool; }
    virtual bool hasTools() const { return !tools.empty(); }
    virtual bool allowsToolChange(SxTool* tool) { return true; }
    // An already active tool only becomes current; any other is made the
    // document's active tool through the callback first.
    virtual void setCurrentTool(SxTool* tool);
    const std::vector<SxTool*>& getTools() const noexcept { return tools; }

    //==== Add-ons ===============================================================
    virtual void addAddon(AddonCallback* addon);
    // Removes the first entry equal to addon.
    virtual void removeAddon(AddonCallback* addon);
    const std::vector<AddonCallback*>& getAddons() const noexcept { return addons; }

    //==== Control panel =======================================================
    // A new layers-panel row for this layer, or null without an application.
    virtual LayerPanelRow* createLayerListItem();
    // The application shows a layer's controls by calling aboutToShowControls,
    // buildControls, getTabPages and getSelectedTabPage, buildToolButtons and
    // controlsShown, in this order.
    virtual void aboutToShowControls() {}
    // Empties the tool list (without deleting), then builds the pages.
    virtual void buildControls();
    // The tool row; the base has none and returns null.
    virtual juce::Component* buildToolButtons();
    virtual void controlsShown() {}
    virtual void destroyControls();
    virtual bool showsTabScrollbar() const { return false; }
    // max(1, getNumTabPages()) toolkit pages named "0", "1", ..., 256 x 1000,
    // only the first one visible; showsTabScrollbar decides whether they scroll.
    virtual void buildTabPages();
    // Makes page the effects' "Adjust" page: the adjust icon as its tab and
    // rows 2 pixels apart under a 3-pixel top.
    static void prepareAdjustPage(SxMainTabComponent& page);
    virtual int getNumTabPages() const { return 0; }
    // Reloads every page and every updatable, then refreshes the add-ons.
    virtual void refreshControls();
    virtual void notifyLayerCallback();
    virtual std::vector<SxMainTabComponent*> getTabPages() const { return tabPages; }
    // The application's host component of the effects' controls.
    virtual juce::Component* getControlsParent();
    // The box the document fits its working image into (the product's
    // default without a document).
    SxFloatRect getMaxWorkingSize() const;
    virtual int getSelectedTabPage() const;
    // The page the user picked, remembered for the next time the controls show.
    void rememberTabPage(int index) override { selectedTabPage = index; }
    virtual int getDefaultTabPage() const { return 0; }
    virtual void paintOnCanvas(juce::Graphics& g, SxCanvasView* view, const juce::Rectangle<float>& imageArea,
                               const juce::Rectangle<int>& viewBounds)
    {
    }
    // Whether the layers panel shows an opacity slider on the layer's row.
    virtual bool showsOpacityControl() const { return false; }
    virtual bool keyPressed(const juce::KeyPress& key) { return false; }
    virtual bool keyStateChanged(bool isKeyDown) { return false; }
    virtual void penGesture() {}

    //==== Listener interfaces ===================================================
    // Passes the control to every add-on; effects dispatch on component names.
    void controlChanged(juce::Component* control) override;
    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void comboBoxChanged(juce::Component* comboBox) override;
    void timerCallback(int timerID) override;

    //==== Images and rendering =================================================
    virtual void markDirty() { setDirty(true); }
    virtual void sourceImageChanged(SxImageRgbaBytes* image, bool flag);
    virtual void releaseImages();
    virtual SxImageRgbaBytes* prepareFullSizeSource(SxImageRgbaBytes* source) { return source; }
    // Carry the size-dependent settings from the size of one image to another
    // and back.
    virtual void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    virtual void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    // Marks this layer and the layers above that depend on it dirty, then asks
    // for a whole-document render (null rect) or a render of rect.
    virtual void requestRender(const SxFloatRect* rect);
    virtual bool isCanvasLayer() const { return false; }
    // A layer whose brushed mask starts empty shows nothing of itself until
    // the user paints it on or presses Fill; what paints without a person at
    // the controls (the paint command) presses Fill for it. Neither by default.
    virtual bool startsWithEmptyMask() const { return false; }
    virtual void fillMask() {}
    virtual bool isSelected() const { return selected; }
    virtual void setSelected(bool shouldBeSelected) { selected = shouldBeSelected; }
    virtual bool isVisible() const { return visible; }
    virtual void setVisible(bool shouldBeVisible) { visible = shouldBeVisible; }
    virtual bool isDirty() const { return dirty; }
    // Also reaches every sub-layer.
    virtual void setDirty(bool shouldBeDirty);
    // The full render; the base runs the add-ons and allocates the output.
    virtual void process(LayerRenderParams* params);
    // The cached output when the layer is clean and its output has the input's
    // size; otherwise process first. The layer keeps the returned image.
    virtual SxImageRgbaBytes* renderWithCache(LayerRenderParams* params);
    // Reuses an output of the input's size as it is; otherwise makes a new
    // transparent one. Nothing without an input image.
    virtual void allocateOutputImage(LayerRenderParams* params);
    virtual void freeOutputImage();
    // A layer that answers true renders even when invisible.
    virtual bool alwaysRenders() const { return false; }
    virtual bool hasFinalPass() const { return false; }
    virtual SxImageRgbaBytes* renderFinalPass(LayerRenderParams* params) { return nullptr; }
    virtual void freeFinalImage();
    virtual LayerRenderParams* getRenderParams() { return &renderParams; }
    // Renders rect of the stack at once through the application.
    virtual void repaintRect(SxFloatRect rect, bool fastRender);
    // The same for the whole output image; nothing before the first render.
    virtual void repaintAll(bool fastRender);
    virtual void allocatePreviewImage(LayerRenderParams* params);
    void allocateFinalImage(LayerRenderParams* params);

    SxImageRgbaBytes* getOutputImage() const noexcept { return outputImage; }
    SxImageRgbaBytes* getFinalImage() const noexcept { return finalImage; }
    SxImageRgbaBytes* getPreviewImage() const noexcept { return previewImage; }
    // Gives the output image up to the caller, who then owns it.
    SxImageRgbaBytes* takeOutputImage() noexcept;
    // Deletes the preview image.
    void freePreviewImage();

    //==== Sub-layers ============================================================
    // A layer owns its sub-layers and deletes them with itself.
    virtual void addSubLayer(Layer* layer);
    // Inserts after position index.
    virtual void insertSubLayer(Layer* layer, int index);
    // Removes the first entry equal to layer, without deleting it.
    virtual void removeSubLayer(Layer* layer);
    // Inserts layer in front of before, or appends it when before is not a
    // sub-layer of this one. Sets nothing else on layer.
    virtual void insertSubLayerBefore(Layer* layer, Layer* before);
    virtual void rescaleSubLayersToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    virtual void restoreSubLayerScales(SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    const std::vector<Layer*>& getSubLayers() const noexcept { return subLayers; }

    //==== User presets =========================================================
    // The folder of the layer kind's user presets: "EffectPresets/<category>"
    // in the user's application data folder.
    juce::File getUserPresetFolder() const;
    // Writes bytes as fileName into layer's user preset folder, or into the
    // sub-folder folderName of "EffectPresets" when that is not empty,
    // replacing any file of that name. False when the file could not be written.
    static bool writeUserPresetFile(const Layer& layer, const juce::String& fileName, const void* bytes,
                                    size_t byteCount, const juce::String& folderName);

    //==== State shared with the application and the manager ======================
    float opacity = 1.0f;
    bool extraFlag = false;
    juce::String name;
    int selectedTabPage = -1;
    // Not owned; set by whoever creates the layer.
    LayerCallback* callback = nullptr;
    // Not owned; set when the layer enters a stack.
    LayerManager* manager = nullptr;
    // The parameters of the render in progress, copied in by the manager.
    LayerRenderParams renderParams;
    // Layers whose output does not depend on the layers below clear it.
    bool rerenderWhenLowerLayersChange = true;
    // The canvas layers clear it: they are never written into layer presets.
    bool includeInLayerPresets = true;
    // Controls reloaded by refreshControls (not owned).
    std::vector<SxUpdateComponent*> updatables;
    // The parent of the sliders' value pop-ups while controls exist (not owned).
    juce::Component* popupParent = nullptr;
    // Set on a sub-layer to the layer that holds it.
    Layer* parent = nullptr;
    // The layers panel shows a sub-row for each sub-layer while it is set.
    bool subLayersShown = true;

protected:
    // Visible, dirty, not selected, without images, callback or manager.
    Layer();

    SxImageRgbaBytes* outputImage = nullptr;
    SxImageRgbaBytes* finalImage = nullptr;
    SxImageRgbaBytes* previewImage = nullptr;

private:
    void deleteTabPages();
    // Deletes every distinct add-on of the list once, last registered first.
    void deleteAddons();

    SxTool* currentTool = nullptr;
    std::vector<SxTool*> tools;
    std::vector<AddonCallback*> addons;
    std::vector<SxMainTabComponent*> tabPages;
    std::vector<Layer*> subLayers;
    bool selected = false;
    bool visible = true;
    bool dirty = true;
};
