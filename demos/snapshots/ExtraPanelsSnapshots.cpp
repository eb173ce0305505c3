// Snapshots of the extra panels: the fixed-ratio crop (landscape, portrait,
// after drags), the recommended-apps list, the new-project page in its main
// states and its size tile; the once-only picture cards, the tip bubbles, the
// tool bar with option area, the settings panel and the slide-in panel.
#include "demos/snapshots/SnapshotToolkitHost.h"
#include "demos/snapshots/WidgetSnapshots.h"
#include "demos/snapshots/SnapshotToolHost.h"
#include "extras/controls/SxGenericSlideLayoutComponent.h"
#include "extras/controls/SxPopupWizardController.h"
#include "extras/controls/SxPreferenceController.h"
#include "extras/controls/SxWizardController.h"
#include "extras/tools/SxToolLayoutController.h"
#include "tools/SxPanTool.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLayoutController.h"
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
    // The scene passes itself to the toolkit host twice, and the size is set before any control is
    // added, since callers lay their controls out against it.
    Scene(int w, int h) : SnapshotToolkitHost(*this, this)
    {
        setSize(w, h);
        juce::PropertiesFile::Options options;
        // A negative delay switches off the timer that would otherwise write the file shortly
        // after a value changes.
        options.millisecondsBeforeSaving = -1;
        // The name is one that no file uses yet, so each scene starts with empty settings and sees
        // nothing an earlier scene stored.
        store = std::make_unique<juce::PropertiesFile>(
            juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("snapshot", ".xml"),
            options);
    }
    ~Scene() override
    {
        // The children are deleted while the scene and its store still exist, because they may
        // reach for the host as they go. The code here never adds panelArea as a child; if that
        // changes, it must be removed first, as Stage does.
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
    // The picture is made of fractions of w and h, so it fits any shape of canvas. The result is a
    // new object that the caller takes over: wizardCard puts it in an SxHeld and crop hands it to
    // prepare().
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics g(image);
    const float W = (float)w, H = (float)h;
    // The gradient ends at 60 percent of the height; below that the last colour continues, mostly
    // behind the hills.
    g.setGradientFill(juce::ColourGradient(juce::Colour(70, 130, 200), 0, 0, juce::Colour(245, 200, 150), 0, H * 0.6f, false));
    g.fillAll();
    g.setColour(juce::Colour(255, 230, 120));
    // Width and height both come from W, so the sun stays round whatever the ratio. At 800 x 520
    // it is 112 pixels across.
    g.fillEllipse(W * 0.62f, H * 0.18f, W * 0.14f, W * 0.14f);
    juce::Path hills;
    hills.startNewSubPath(0, H * 0.62f);
    hills.cubicTo(W * 0.25f, H * 0.42f, W * 0.45f, H * 0.7f, W * 0.7f, H * 0.5f);
    hills.cubicTo(W * 0.85f, H * 0.4f, W * 0.95f, H * 0.55f, W, H * 0.52f);
    // The ridge line is closed through the two bottom corners, which turns the curve into a filled
    // area.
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
    // The 600 x 600 scene gives the crop a side of 600 / 1.5 = 400. The controller must be in the
    // scene before prepare() runs, and the scene may shrink to the controller's size only
    // afterwards, or the side would come from the wrong measure.
    auto scene = std::make_unique<Scene>(600, 600);
    // Static because the controller is passed its address and lives on in the returned scene. The
    // crops share this one object.
    static SxImageRgbaBytes square(10, 10);
    auto* controller = new CropWithAspectController(nullptr);
    scene->addAndMakeVisible(controller);
    controller->prepare(scenery(w, h), {0, 0, (float)w, (float)h}, &square);
    auto* inside = controller->insideComponent;
    // An empty function means no drag. The moves come after prepare(), once the inside component
    // and its crop rectangle are set up.
    if (drag)
        drag(*inside);
    // The scene shows the square alone.
    scene->setSize(controller->getWidth(), controller->getHeight());
    return scene;
}

// Builds a plain pointer event at a point in c: no modifiers, one click. The press position equals
// the current position and the dragged flag is false, so getDistanceFromDragStart() is 0; a
// component under test has to remember the start from its own mouseDown.
juce::MouseEvent at(juce::Component& c, float x, float y)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, {x, y}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {x, y}, now, 1, false);
}

// Does two drags in a row: first the bottom right corner inwards, then the whole crop by its
// middle. No mouse-up is sent, so the second mouseDown is what begins the new drag.
void dragCorners(CropWithAspectInsideComponent& inside)
{
    // A copy, so the target of the drag is still measured from the rectangle as it was before the
    // press. The pointer goes from 2 pixels inside the corner to 70 and 40 inside, a move of 68
    // left and 38 up.
    const auto r = inside.cropRect;
    inside.mouseDown(at(inside, r.right - 2, r.bottom - 2));
    inside.mouseDrag(at(inside, r.right - 70, r.bottom - 40));
    // Read again because the first drag has changed the rectangle, and the middle must be that of
    // the new one.
    const auto s = inside.cropRect;
    // The cast to int drops the fraction, so the pointer lands on a whole pixel: edges at 10 and
    // 105 give 57 and not 57.5.
    const float cx = (float)(int)((s.left + s.right) / 2), cy = (float)(int)((s.top + s.bottom) / 2);
    inside.mouseDown(at(inside, cx, cy));
    inside.mouseDrag(at(inside, cx + 60, cy + 20));
}

// A rounded tile with a 2-pixel clear margin and a white mark: 0 is a circle, 1 a square, and any
// other shape value a triangle. The image starts fully transparent, so the corners show what lies
// behind.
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
    // The height is exactly three rows. The app count of 3 appears here, in the vector and in the
    // loop, so change them together with the two arrays.
    list->setSize(300, 3 * SxRecommendedAppsList::rowHeight);
    std::vector<SxDovoProRecommendedApp> apps(3);
    const char* names[] = {"Sketch Studio", "Watercolor Pad", "Ink Lines"};
    const juce::Colour colours[] = {juce::Colour(220, 120, 60), juce::Colour(70, 150, 210), juce::Colour(90, 90, 100)};
    for (int i = 0; i < 3; ++i)
    {
        apps[(size_t)i].productName = names[i];
        apps[(size_t)i].icon = appIcon(colours[i], i);
    }
    // The apps are set before the rows are rebuilt, because the rows are made from them.
    list->setApps(apps);
    list->rebuildRows();
    return onBackdrop(list);
}

// The page at 900 x 560 on a scene with empty settings, the tip chosen by a
// seeded generator; act brings it into the state shown.
std::unique_ptr<juce::Component> wizard(std::function<void(SxNewProjectWizard&)> act = {})
{
    // The page is added, sized, built, brought into its state and only then has its animations
    // finished. act runs after buildPage() because it uses controls such as the tiles, the boxes
    // and the paper list.
    auto scene = std::make_unique<Scene>(900, 560);
    // The fixed seed makes the random choice of tip come out the same on every run. It must be set
    // before the page is created and built.
    SxSystemRandom::setSeed(7);
    juce::Array<juce::Image> pages;
    juce::StringArray captions{"Pick a photo with clear shapes and good light: the painting follows its edges.",
                               "Paper and colour backgrounds start an empty canvas to paint on by hand.",
                               "Wide and Tall suit landscapes and portraits; Square suits social posts.",
                               "Drag an image onto this page to start a project from it at once."};
    // Each page picture belongs to the caption at the same index. A picture that cannot be loaded
    // is replaced by an empty image instead of being skipped, so the later ones do not move to the
    // wrong caption.
    for (int i = 1; i <= 4; ++i)
    {
        // SxHeld lets go of the loaded bytes at the end of each turn, so the array gets a deep
        // copy that does not depend on them.
        SxHeld<SxImageRgbaBytes> page(loadWizardPageImage("velumbraWizardPage_0" + juce::String(i)));
        pages.add(page != nullptr ? page->toImage().createCopy() : juce::Image());
    }
    auto* page = new SxNewProjectWizard(nullptr, pages, "https://dovomar.example/new-project", captions);
    scene->addAndMakeVisible(page);
    page->setBounds(scene->getLocalBounds());
    page->buildPage();
    if (act)
        act(*page);
    // Whatever act set in motion jumps to its final position, so the picture does not depend on
    // timing.
    page->animator.cancelAllAnimations(true);
    return scene;
}

// Sends a press and a release at the same point, which together make a click. mode is used as an
// index into sizeTiles without a check; index 3 is the tile that leads to the custom size.
void clickTile(SxNewProjectWizard& w, int mode)
{
    auto* tile = w.sizeTiles[mode];
    tile->mouseDown(at(*tile, 5, 5));
    tile->mouseUp(at(*tile, 5, 5));
}

// Repeats by hand what a choice on the segment control does. The mode and the selected segment are
// both changed before controlChanged() is called, so the handler finds them in agreement. The
// pictures use 0 for an image and 2 for paper.
void chooseBackground(SxNewProjectWizard& w, int mode)
{
    w.backgroundMode = mode;
    w.segmentControl->setSelectedIndex(mode);
    w.controlChanged(w.segmentControl);
}

// State 1 sends a press without a release, which leaves the tile held down. State 2 selects it
// directly, and any other value leaves it idle.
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


//==== Guides, tool bar, settings and the slide-in panel ============================================

// A wizard page over a painted window: the centred card, the card 40 above
// the bottom edge, or the cover that darkens the window.
std::unique_ptr<juce::Component> wizardCard(int form)
{
    // Form 0 is the centred card, 1 the card near the bottom edge and 2 the cover. The painted
    // backdrop is added first so that the card lies on top of it.
    auto scene = std::make_unique<Scene>(800, 520);
    auto* backdrop = new juce::ImageComponent("painting");
    SxHeld<SxImageRgbaBytes> painting(scenery(800, 520));
    // The component keeps its own copy of the pixels, since painting is released when this
    // function returns.
    backdrop->setImage(painting->toImage().createCopy());
    scene->addAndMakeVisible(backdrop);
    backdrop->setBounds(scene->getLocalBounds());
    SxHeld<SxImageRgbaBytes> page(loadWizardPageImage("velumbraWizardPage_01"));
    // If the page picture cannot be loaded, the card is shown with an empty image.
    const auto picture = page != nullptr ? page->toImage().createCopy() : juce::Image();
    if (form == 2)
    {
        // The cover stays on screen: the scene draws instead of waiting.
        auto saved = sxWizardModalLoop();
        // The wait is replaced by a function that returns at once, so show() comes back while the
        // cover is still a child of the scene. The saved loop is restored right after the call,
        // because the hook is shared by the whole process.
        sxWizardModalLoop() = [](juce::Component&) {};
        SxWizardController::show(picture, "snapshot", false);
        sxWizardModalLoop() = saved;
    }
    else
        SxSingleWizardController::show(picture, "snapshot", false, false, 40, form == 0);
    return scene;
}

// A scene drawn while something was on screen that would not stay (a tip
// bubble is deleted once its wait ends): the pictures at 1x and 2x, each
// drawn at its own scale.
class CapturedScene : public juce::Component
{
public:
    // Copies the scene into two images and keeps no reference to it, so this component may outlive
    // the scene. That matters in tipBubble, where the scene is a local variable.
    explicit CapturedScene(juce::Component& scene)
    {
        setSize(scene.getWidth(), scene.getHeight());
        at1 = scene.createComponentSnapshot(scene.getLocalBounds(), true, 1.0f);
        // Rendered afresh at double scale and not enlarged from the first image, so text and edges
        // stay sharp in the 2x picture.
        at2 = scene.createComponentSnapshot(scene.getLocalBounds(), true, 2.0f);
    }
    void paint(juce::Graphics& g) override
    {
        // A scale above 1.5 takes the double-size image, anything up to and including 1.5 the
        // single one. Either is drawn into the same logical size, so a 1280 x 800 image fills a
        // 640 x 400 component.
        const bool doubled = g.getInternalContext().getPhysicalPixelScaleFactor() > 1.5f;
        const auto& picture = doubled ? at2 : at1;
        g.drawImage(picture, 0, 0, getWidth(), getHeight(), 0, 0, picture.getWidth(), picture.getHeight());
    }

private:
    juce::Image at1, at2;
};

// One tip of a tour over a row of buttons: which names the target (0 the
// middle one, 1 the one on the bottom edge, 2 the one at the right edge).
std::unique_ptr<juce::Component> tipBubble(int which, bool aboveOrBelow, const juce::String& text)
{
    // The scene is local and is destroyed on return together with its buttons; what leaves the
    // function is the captured copy.
    Scene scene(640, 400);
    // The second button ends at 369 + 31 = 400, the bottom edge, and the third at 500 + 140 = 640,
    // the right edge. Keep these sums if the scene size changes, because the tips are placed
    // against those edges.
    const juce::Rectangle<int> places[] = {{250, 60, 140, 31}, {250, 369, 140, 31}, {500, 180, 140, 31}};
    const char* names[] = {"Brush Size", "Paint", "Layers"};
    juce::Component* targets[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new SxThreeImageButton(names[i], names[i], false);
        scene.addAndMakeVisible(button);
        button->setBounds(places[i]);
        targets[i] = button;
    }
    std::unique_ptr<juce::Component> captured;
    auto saved = sxWizardModalLoop();
    // The picture is taken inside the wait, the one moment when the bubble is on screen. The
    // lambda refers to local variables, so the saved loop has to be back in place before this
    // function returns.
    sxWizardModalLoop() = [&](juce::Component&) { captured = std::make_unique<CapturedScene>(scene); };
    SxPopupWizardController::show("snapshot", {{text, targets[which], aboveOrBelow}}, true);
    sxWizardModalLoop() = saved;
    return captured;
}

// The tool bar with the pan and the move tool in a 520 x 34 strip (grey 77):
// state 0 the first tool chosen after the build, 1 the second made current,
// 2 the second switched off again.
class ToolBarScene : public juce::Component
{
public:
    // previous is read in the initialiser list, before the body installs the scene's own host; the
    // other way round, the destructor would put back a pointer to a host about to be destroyed.
    explicit ToolBarScene(int state) : previous(SxToolHost::getInstance())
    {
        // Installed before the bar is made, so that clicks on it reach this scene's host and not
        // the one in use before.
        SxToolHost::setInstance(&host);
        setSize(520, 34);
        bar = new SxToolLayoutController();
        addAndMakeVisible(bar);
        // Four pixels are trimmed from the top, which leaves the bar 30 of the 34 pixels.
        bar->setBounds(getLocalBounds().withTrimmedTop(4));
        bar->addTool("Pan", caption("Drag the canvas to move the view", 200), pan.get());
        bar->addTool("Move", caption("Drag a sticker to place it; the corners turn it", 260), move.get());
        // Both tools must be added first: the layout is built from them, and the clicks below need
        // buttons[1] to exist.
        bar->buildLayout();
        // The first click makes the second tool current. State 2 also makes the second click
        // below, which switches the same tool off again.
        if (state >= 1)
            bar->buttonClicked(bar->buttons[1]);
        if (state == 2)
            bar->buttonClicked(bar->buttons[1]);
    }
    // The bar goes first because it was given plain pointers to the tools. The host then drops its
    // active tool while the tools still exist, and the earlier host is restored before this one is
    // destroyed with the other members.
    ~ToolBarScene() override
    {
        delete bar;
        host.setActiveTool(nullptr);
        SxToolHost::setInstance(previous);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(77, 77, 77)); }

private:
    // The label has a fixed size, so the caller has to pass a width that holds its text at 12
    // points. It goes to addTool as a raw pointer.
    static juce::Component* caption(const juce::String& text, int width)
    {
        auto* label = new SxLabel("toolCaption", text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setSize(width, 23);
        return label;
    }

    // Declared before the tools. Members are destroyed in reverse order, so the host outlives both
    // of them.
    SnapshotToolHost host;
    SxToolHost* previous;
    std::unique_ptr<SxTool> pan = std::make_unique<SxPanTool>(
        "Pan", sxInterfaceImage("tool_pan-clear"), sxInterfaceImage("tool_pan-hover"), sxInterfaceImage("tool_pan-down"));
    // This is also an SxPanTool; it differs from the first in name and pictures alone, which is
    // enough to give the bar a second button. Its first two pictures are the same.
    std::unique_ptr<SxTool> move = std::make_unique<SxPanTool>(
        "Move", sxInterfaceImage("tool_move"), sxInterfaceImage("tool_move"), sxInterfaceImage("tool_move_active"));
    SxToolLayoutController* bar = nullptr;
};

// The settings panel at 300 x 230 with the stored quality.
std::unique_ptr<juce::Component> settingsPanel(int quality)
{
    auto scene = std::make_unique<Scene>(300, 230);
    // The quality is stored before the panel is created, so the panel can find it when it is
    // built. The key has to match the one the panel reads.
    scene->store->setValue("sxPreferenceControllerImageQuality", quality);
    auto* panel = new SxPreferenceController();
    scene->addAndMakeVisible(panel);
    panel->setBounds(scene->getLocalBounds());
    panel->buildPanel();
    return scene;
}

// A window with the effect column on the right (its slide-in button at the
// top) and the preset controls below it: state 0 closed, 1 open at rest,
// 2 open with auto-close off.
std::unique_ptr<juce::Component> slidePanel(int state)
{
    auto scene = std::make_unique<Scene>(720, 560);
    // Stored before the slide component exists. The other two states leave the key out and so get
    // the default.
    if (state == 2)
        scene->store->setValue("shouldCloseImageList", false);
    // The column takes y 34 to 34 + 436 = 470 and these controls the 90 pixels from there to 560,
    // both across x 464 to 720. Move one and the other has to follow.
    auto* presets = new SxColorComponent();
    presets->setColor(SxRgbaPixel::fromArgb(255, 45, 45, 46));
    presets->setComponentID("presetControlComponent");
    scene->addAndMakeVisible(presets);
    presets->setBounds(464, 470, 256, 90);
    // The effect column: the panel is laid out against its size while built.
    scene->panelArea.setBounds(464, 34, 256, 436);
    // The visible column is a separate component laid over the bounds of panelArea, which is used
    // here for its measurements and is not added to the scene.
    auto* column = new SxColorComponent();
    column->setColor(SxRgbaPixel::fromArgb(255, 53, 53, 53));
    scene->addAndMakeVisible(column);
    column->setBounds(scene->panelArea.getBounds());
    auto* slide = new SxGenericSlideLayoutComponent("slideLayout", "Choose Texture");
    column->addAndMakeVisible(slide);
    slide->setBounds(10, 10, 236, 31);
    slide->titleText = "Textures";
    // Title and rows are set before buildSlidePanel(). The slide component listens to every row,
    // so a click on a texture name is reported to it.
    for (const char* name : {"Canvas", "Linen", "Watercolour Paper", "Rough Board", "Burlap", "Parchment"})
    {
        auto* row = new SxThreeImageButton(name, name, false);
        row->setSize(200, 31);
        row->addListener(slide);
        slide->layoutController->addRow(row, false);
    }
    slide->buildSlidePanel();
    // The panel is opened the way its button would do it, then the slide is finished at once. The
    // timer step comes last and is called by hand, so it works from the final position and needs
    // no message loop.
    if (state > 0)
    {
        slide->togglePanel();
        slide->animator.cancelAllAnimations(true);
        slide->timerCallback(GenericImageList::anchorTimer);
    }
    return scene;
}

// Registers functions that build their picture when called, so loading the program creates no
// scene.
const SnapshotRegistration extraPanelsRegistration([](std::vector<WidgetSnapshot>& list) {
    const juce::String g = "extra-panels";
    list.push_back({g, "crop-landscape", [] { return crop(1500, 1000); }});
    list.push_back({g, "crop-portrait", [] { return crop(1000, 1500); }});
    list.push_back({g, "crop-dragged", [] { return crop(1500, 1000, dragCorners); }});
    list.push_back({g, "apps-list", [] { return appsList(); }});
    list.push_back({g, "wizard-colour-wide", [] { return wizard(); }});
    list.push_back({g, "wizard-custom", [] { return wizard([](SxNewProjectWizard& w) { clickTile(w, 3); }); }});
    // Paper has to be chosen before the paper list is opened.
    list.push_back({g, "wizard-paper-open", [] {
                        return wizard([](SxNewProjectWizard& w) {
                            chooseBackground(w, 2);
                            w.paperList->openList();
                        });
                    }});
    // Choosing the image background can launch a file chooser, so the launcher is replaced by one
    // that does nothing during the click and cleared straight afterwards.
    list.push_back({g, "wizard-image", [] {
                        return wizard([](SxNewProjectWizard& w) {
                            SxCustomImageComponent::chooserLauncherForTests = [](auto) {};
                            chooseBackground(w, 0);
                            SxCustomImageComponent::chooserLauncherForTests = nullptr;
                        });
                    }});
    // The seeded tip may be any of the four, and three steps reach the first from the furthest
    // one. The count depends on the arrow stopping at the end: four steps round a loop would land
    // where they began.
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
    // The custom size is chosen first and its animation finished, so the width box is in place
    // when editing begins. beginEdit() must come before the text is set, as it provides the
    // editor.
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
    list.push_back({g, "card-centred", [] { return wizardCard(0); }});
    list.push_back({g, "card-bottom", [] { return wizardCard(1); }});
    list.push_back({g, "card-dimmed-window", [] { return wizardCard(2); }});
    list.push_back({g, "tip-below", [] { return tipBubble(0, true, "Drag to change the size of the brush."); }});
    list.push_back({g, "tip-above", [] { return tipBubble(1, true, "Paint the photo with the chosen style."); }});
    list.push_back({g, "tip-left", [] { return tipBubble(2, false, "Your layers are listed here."); }});
    list.push_back({g, "tip-long", [] {
                        return tipBubble(0, true,
                                         "Drag across the canvas to paint with the chosen brush. The size and the "
                                         "pressure of each stroke follow the sliders of this panel, and Undo takes "
                                         "a stroke back.");
                    }});
    // The margin is 0 because the scene already paints its own grey strip to the edges.
    list.push_back({g, "toolbar-first-chosen", [] { return onBackdrop(new ToolBarScene(0), 0); }});
    list.push_back({g, "toolbar-second-active", [] { return onBackdrop(new ToolBarScene(1), 0); }});
    list.push_back({g, "toolbar-switched-off", [] { return onBackdrop(new ToolBarScene(2), 0); }});
    list.push_back({g, "settings-high", [] { return settingsPanel(2); }});
    list.push_back({g, "settings-low", [] { return settingsPanel(0); }});
    list.push_back({g, "slide-closed", [] { return slidePanel(0); }});
    list.push_back({g, "slide-open", [] { return slidePanel(1); }});
    list.push_back({g, "slide-auto-close-off", [] { return slidePanel(2); }});
});
} // namespace extra_panel_snapshots
