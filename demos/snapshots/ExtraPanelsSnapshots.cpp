// Snapshots of the extra panels: the fixed-ratio crop (landscape, portrait,
// after drags), the recommended-apps list, the new-project page in its main
// states and its size tile.
#include "demos/snapshots/SnapshotToolkitHost.h"
#include "demos/snapshots/WidgetSnapshots.h"
#include "extras/controls/CropWithAspectController.h"
#include "extras/controls/SxDovoProRecommendedApp.h"
#include "extras/controls/SxNewProjectSizeControls.h"
#include "extras/controls/SxNewProjectWizard.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxLabel.h"
#include "widgets/SxLabelSegmentController.h"

namespace extra_panel_snapshots
{
// A window-sized stand-in for the main component with a settings store that
// is never saved.
class Scene : public SxComponent, public SnapshotToolkitHost
{
public:
    Scene(int w, int h) : SnapshotToolkitHost(*this, this)
    {
        setSize(w, h);
        juce::PropertiesFile::Options options;
        options.millisecondsBeforeSaving = -1;
        store = std::make_unique<juce::PropertiesFile>(
            juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("snapshot", ".xml"),
            options);
    }
    ~Scene() override
    {
        sxDeleteChildrenLastFirst(*this);
        // The pack's index (the paper list read it) goes with the scene, not
        // after the framework's leak check at exit.
        releaseProcessResourcePack();
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(110, 120, 110)); }
};

// A small painted landscape: sky, sun, hills and a lake.
SxImageRgbaBytes* scenery(int w, int h)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics g(image);
    const float W = (float)w, H = (float)h;
    g.setGradientFill(juce::ColourGradient(juce::Colour(70, 130, 200), 0, 0, juce::Colour(245, 200, 150), 0, H * 0.6f, false));
    g.fillAll();
    g.setColour(juce::Colour(255, 230, 120));
    g.fillEllipse(W * 0.62f, H * 0.18f, W * 0.14f, W * 0.14f);
    juce::Path hills;
    hills.startNewSubPath(0, H * 0.62f);
    hills.cubicTo(W * 0.25f, H * 0.42f, W * 0.45f, H * 0.7f, W * 0.7f, H * 0.5f);
    hills.cubicTo(W * 0.85f, H * 0.4f, W * 0.95f, H * 0.55f, W, H * 0.52f);
    hills.lineTo(W, H);
    hills.lineTo(0, H);
    hills.closeSubPath();
    g.setColour(juce::Colour(60, 110, 70));
    g.fillPath(hills);
    g.setColour(juce::Colour(50, 90, 140));
    g.fillEllipse(W * 0.1f, H * 0.78f, W * 0.5f, H * 0.14f);
    return new SxImageRgbaBytes(image);
}

// The crop in a scene just larger than its square (the side is the scene's
// smaller side / 1.5); drag gives pointer moves on the surface.
std::unique_ptr<juce::Component> crop(int w, int h, std::function<void(CropWithAspectInsideComponent&)> drag = {})
{
    auto scene = std::make_unique<Scene>(600, 600);
    static SxImageRgbaBytes square(10, 10);
    auto* controller = new CropWithAspectController(nullptr);
    scene->addAndMakeVisible(controller);
    controller->prepare(scenery(w, h), {0, 0, (float)w, (float)h}, &square);
    auto* inside = controller->insideComponent;
    if (drag)
        drag(*inside);
    // The scene shows the square alone.
    scene->setSize(controller->getWidth(), controller->getHeight());
    return scene;
}

juce::MouseEvent at(juce::Component& c, float x, float y)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, {x, y}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {x, y}, now, 1, false);
}

void dragCorners(CropWithAspectInsideComponent& inside)
{
    const auto r = inside.cropRect;
    inside.mouseDown(at(inside, r.right - 2, r.bottom - 2));
    inside.mouseDrag(at(inside, r.right - 70, r.bottom - 40));
    const auto s = inside.cropRect;
    const float cx = (float)(int)((s.left + s.right) / 2), cy = (float)(int)((s.top + s.bottom) / 2);
    inside.mouseDown(at(inside, cx, cy));
    inside.mouseDrag(at(inside, cx + 60, cy + 20));
}

juce::Image appIcon(juce::Colour colour, int shape)
{
    juce::Image icon(juce::Image::ARGB, 80, 80, true);
    juce::Graphics g(icon);
    g.setColour(colour);
    g.fillRoundedRectangle(2, 2, 76, 76, 16);
    g.setColour(juce::Colours::white.withAlpha(0.9f));
    if (shape == 0)
        g.fillEllipse(22, 22, 36, 36);
    else if (shape == 1)
        g.fillRect(24, 24, 32, 32);
    else
    {
        juce::Path p;
        p.addTriangle(40, 18, 62, 60, 18, 60);
        g.fillPath(p);
    }
    return icon;
}

std::unique_ptr<juce::Component> appsList()
{
    auto* list = new SxRecommendedAppsList();
    list->setSize(300, 3 * SxRecommendedAppsList::rowHeight);
    std::vector<SxDovoProRecommendedApp> apps(3);
    const char* names[] = {"Sketch Studio", "Watercolor Pad", "Ink Lines"};
    const juce::Colour colours[] = {juce::Colour(220, 120, 60), juce::Colour(70, 150, 210), juce::Colour(90, 90, 100)};
    for (int i = 0; i < 3; ++i)
    {
        apps[(size_t)i].productName = names[i];
        apps[(size_t)i].icon = appIcon(colours[i], i);
    }
    list->setApps(apps);
    list->rebuildRows();
    return onBackdrop(list);
}

// The page at 900 x 560 on a scene with empty settings, the tip chosen by a
// seeded generator; act brings it into the state shown.
std::unique_ptr<juce::Component> wizard(std::function<void(SxNewProjectWizard&)> act = {})
{
    auto scene = std::make_unique<Scene>(900, 560);
    SxSystemRandom::setSeed(7);
    juce::Array<juce::Image> pages;
    juce::StringArray captions{"Pick a photo with clear shapes and good light: the painting follows its edges.",
                               "Paper and colour backgrounds start an empty canvas to paint on by hand.",
                               "Wide and Tall suit landscapes and portraits; Square suits social posts.",
                               "Drag an image onto this page to start a project from it at once."};
    for (int i = 1; i <= 4; ++i)
    {
        SxHeld<SxImageRgbaBytes> page(loadWizardPageImage("velumbraWizardPage_0" + juce::String(i)));
        pages.add(page != nullptr ? page->toImage().createCopy() : juce::Image());
    }
    auto* page = new SxNewProjectWizard(nullptr, pages, "https://dovomar.example/new-project", captions);
    scene->addAndMakeVisible(page);
    page->setBounds(scene->getLocalBounds());
    page->buildPage();
    if (act)
        act(*page);
    page->animator.cancelAllAnimations(true);
    return scene;
}

void clickTile(SxNewProjectWizard& w, int mode)
{
    auto* tile = w.sizeTiles[mode];
    tile->mouseDown(at(*tile, 5, 5));
    tile->mouseUp(at(*tile, 5, 5));
}

void chooseBackground(SxNewProjectWizard& w, int mode)
{
    w.backgroundMode = mode;
    w.segmentControl->setSelectedIndex(mode);
    w.controlChanged(w.segmentControl);
}

std::unique_ptr<juce::Component> sizeTile(int state)
{
    auto* tile = new SxNewProjectImageSizeButton("Tall", nullptr);
    tile->setSize(55, 75);
    if (state == 1)
        tile->mouseDown(at(*tile, 5, 5));
    if (state == 2)
        tile->setSelected(true, true);
    return onBackdrop(tile, 10, juce::Colour(45, 45, 46));
}

const SnapshotRegistration extraPanelsRegistration([](std::vector<WidgetSnapshot>& list) {
    const juce::String g = "extra-panels";
    list.push_back({g, "crop-landscape", [] { return crop(1500, 1000); }});
    list.push_back({g, "crop-portrait", [] { return crop(1000, 1500); }});
    list.push_back({g, "crop-dragged", [] { return crop(1500, 1000, dragCorners); }});
    list.push_back({g, "apps-list", [] { return appsList(); }});
    list.push_back({g, "wizard-colour-wide", [] { return wizard(); }});
    list.push_back({g, "wizard-custom", [] { return wizard([](SxNewProjectWizard& w) { clickTile(w, 3); }); }});
    list.push_back({g, "wizard-paper-open", [] {
                        return wizard([](SxNewProjectWizard& w) {
                            chooseBackground(w, 2);
                            w.paperList->openList();
                        });
                    }});
    list.push_back({g, "wizard-image", [] {
                        return wizard([](SxNewProjectWizard& w) {
                            SxCustomImageComponent::chooserLauncherForTests = [](auto) {};
                            chooseBackground(w, 0);
                            SxCustomImageComponent::chooserLauncherForTests = nullptr;
                        });
                    }});
    list.push_back({g, "wizard-first-tip", [] {
                        return wizard([](SxNewProjectWizard& w) {
                            for (int i = 0; i < 4; ++i)
                                w.buttonClicked(w.leftArrow);
                        });
                    }});
    list.push_back({g, "wizard-last-tip", [] {
                        return wizard([](SxNewProjectWizard& w) {
                            for (int i = 0; i < 4; ++i)
                                w.buttonClicked(w.rightArrow);
                        });
                    }});
    list.push_back({g, "wizard-box-editing", [] {
                        return wizard([](SxNewProjectWizard& w) {
                            clickTile(w, 3);
                            w.animator.cancelAllAnimations(true);
                            w.widthBox->beginEdit();
                            w.widthBox->editor->setText("25", false);
                        });
                    }});
    list.push_back({g, "size-tile-idle", [] { return sizeTile(0); }});
    list.push_back({g, "size-tile-pressed", [] { return sizeTile(1); }});
    list.push_back({g, "size-tile-chosen", [] { return sizeTile(2); }});
});
} // namespace extra_panel_snapshots
