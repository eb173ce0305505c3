#pragma once

#include "extras/tools/BrushPointListAddon.h"
#include "widgets/SxToolCallback.h"

class SxLabelSliderPro;
class SxLayoutComponent;
class SxProBrushSizeSlider;

// The brush point-list add-on with its controls in a section of one of the
// owner's tab pages instead of the tools' option areas: a "Brushes" caption,
// a row with the two brush tools and a reset button, and the size and
// opacity sliders of the shared brush settings. It remembers which of the
// two tools the user chose and saves that with the shared size and opacity
// in the owner's property set. An effect builds the section with buildPanel.
class BrushPointListAddonEffectUI : public BrushPointListAddon,
                                    public juce::Slider::Listener,
                                    public juce::Button::Listener,
                                    public SxToolCallback
{
public:
    BrushPointListAddonEffectUI(Layer& owner, bool filled);
    ~BrushPointListAddonEffectUI() override;

    // 'B' or 'O' and 'E' make the brush-on or brush-off tool current and
    // return false, so the owner may act on them too; '[' and ']' step the
    // shared size by 25 within 5..250 (false at the limit).
    bool keyPressed(int key) override;

    // Sets the tools' size and opacity from the shared settings; the reset
    // button also drops every stroke and what the tools are recording.
    bool controlChanged(juce::Component* control) override;
    // Builds the two tools once (nothing before buildControls or buildPanel).
    virtual void createTools();
    // Puts both tools on the owner's tool panel; no option rows.
    void buildControls(Layer* owner) override;
    void loadState(SxPropertySet& set, LayerStateOptions* options) override;
    void saveState(SxPropertySet& set, LayerStateOptions* options) override;
    // Forgets the panel's sliders with the tools.
    void controlsClosed() override;

    // The section on page: caption, tool row with the reset button, size and
    // opacity sliders; then the tool the user chose last becomes current.
    virtual void buildPanel(SxLayoutComponent& page);

    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;
    // After the panel is built, the user's choice of tool is kept and the
    // owner hears of it.
    void toolActivated(SxTool* tool, bool active) override;

    int getSelectedTool() const noexcept { return selectedTool; }
    bool isPanelBuilt() const noexcept { return panelBuilt; }
    SxProBrushSizeSlider* getSizeSlider() const noexcept { return sizeSlider; }
    SxLabelSliderPro* getOpacitySlider() const noexcept { return opacitySlider; }

private:
    // Both tools take the shared size and rebuild their cursors.
    void showSharedSize();
    void makeCurrent(SxTool* tool);

    int selectedTool = 0;
    SxProBrushSizeSlider* sizeSlider = nullptr;
    SxLabelSliderPro* opacitySlider = nullptr;
    bool panelBuilt = false;
};
