#pragma once

#include "app/AboutFeature.h"
#include "app/GenericAppComponent.h"

// The product's main component: its name, its document (the canvas layer and
// Alla Prima on every new photo, worked on at up to 1751 pixels) and the
// start-up layer settings applied to every newly opened photo.
class VelumbraAppComponent : public GenericAppComponent
{
  public:
    VelumbraAppComponent() = default;

    juce::String getAppName() const override { return "Velumbra Pro"; }
    bool appliesStartupSettings() const override { return true; }
    bool hasProductTips() const override { return true; }
    bool offersPresetFolder() const override { return true; }
    juce::String getProjectExtension() const override { return "dovp"; }
    // 1.5.0: a first start after an older version writes the factory presets again.
    int getPresetReinstallVersion() const override { return 66816; }
    void installFactoryPresets(bool force) override;
    // "Dovomar Info": the product's page on the maker's web host.
    void showInfo() override { getAboutFeature().openMakerPage("/velumbra-pro/info-Desktop.html"); }
    std::unique_ptr<PaintingDocument> createDocument() override;
    // The host applies its own selection to what it gets back.
    void applyHostMask(SxImageRgbaBytes*, SxImageRgbaBytes*, SxImageAlphaByte*) override {}
    // Tool options sit in the tool bar.
    bool usesToolBarLayout() override { return true; }
};
