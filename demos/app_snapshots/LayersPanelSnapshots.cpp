// The layers panel (256 x 540) over a stack of small demo layers: an empty
// stack (layers-panel-empty), ten rows with one and several selected
// (layers-panel-ten-one-selected / -ten-several-selected), a hidden layer, a
// long name and the canvas row (layers-panel-hidden-long-canvas), a name
// being edited (layers-panel-editing), a row with two sub-layers under a
// hidden parent (layers-panel-sublayers-hidden-parent), a row dragged on its
// grip with its shadow (layers-panel-dragging), and the two pop-overs with
// their disabled items (layers-panel-popover-duplicate / -popover-add).
#include <memory>
#include <vector>

#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/app_snapshots/LayersPanelDemoStack.h"
#include "layers/SubLayer.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxImageButton.h"

namespace
{
class PanelDemoDetail : public SubLayer
{
public:
    juce::String getClassName() const override { return "PanelDemoDetail"; }
    Layer* createInstance() const override { return new PanelDemoDetail(); }
    juce::String getTypeName() const override { return "Detail"; }
};

// These serve both as kind names of the demo layers and as the names the add pop-over lists. The 6
// in the constructor and in add must follow the length of this array.
const char* const kinds[] = {"Alla Prima", "Tache", "En Plein Air", "Background Paint", "Soft Paint", "Aged Paint"};

// A panel over its own stack, painted on a frame that leaves room for a
// pop-over beside it.
struct PanelScene : juce::Component, LayersPanelDemoStack
{
    // The base has already put the photo layer in the stack when this body runs. The panel stays
    // 256 wide whatever the frame, so a frame of 420 leaves 164 beside it for a pop-over.
    explicit PanelScene(int frameWidth = 256) : LayersPanelDemoStack("Photo")
    {
        delegate.effectNames = juce::StringArray(kinds, 6);
        setSize(frameWidth, 540);
        addAndMakeVisible(panel);
        panel.setBounds(0, 0, 256, 540);
    }
    ~PanelScene() override
    {
        // This body runs before the panel in the base is destroyed, so the box made by
        // placePopover goes while the list it shows still exists. Clearing the pointer keeps the
        // pop-over from using the deleted box.
        if (auto* popover = panel.getPopover())
        {
            delete popover->callOut;
            popover->callOut = nullptr;
        }
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(40, 40, 40)); }

    Layer* add(const juce::String& name, int kind, bool canvas = false)
    {
        // The kind wraps round the six names, so kind 7 gives "Tache", and it is ignored for the
        // canvas. The layer is returned so that a scene can select or hide it in the same
        // statement.
        auto* layer = new PanelDemoLayer(canvas ? "Canvas" : kinds[kind % 6], canvas);
        layer->name = name;
        manager.addLayer(layer);
        return layer;
    }
    void show()
    {
        panel.update();
        // Passing true moves components to their final places instead of leaving them half-way, so
        // the picture does not depend on timing. The rows have animators of their own and need the
        // same.
        panel.getAnimator().cancelAllAnimations(true);
        for (auto* row : panel.getRows())
            row->getAnimator().cancelAllAnimations(true);
    }
    // The open pop-over's list in a call-out box under its button.
    void placePopover(juce::Component* button)
    {
        // A pop-over must be open already, since the pointer is used unchecked. The button's
        // bounds are taken as relative to the panel and converted to this frame, which is the
        // component that gets painted.
        auto* popover = panel.getPopover();
        popover->callOut = new SxCallOutBox(popover->listFrame, getLocalArea(&panel, button->getBounds()), this, true);
    }
};

void addTen(PanelScene& scene)
{
    // With the photo at 0 and the canvas at 1, "Layer 5" is layer 6 of the manager. Rows 3, 6 and
    // 9 of the loop get an empty name.
    scene.add("", 0, true);
    for (int i = 1; i < 10; ++i)
        scene.add(i % 3 == 0 ? juce::String() : "Layer " + juce::String(i), i);
}

int writeScene(const juce::File& folder, const juce::String& name, const std::function<void(PanelScene&)>& build,
               int frameWidth = 256)
{
    // Each picture gets a fresh scene, so no selection, scroll position or open pop-over carries
    // over to the next one.
    PanelScene scene(frameWidth);
    build(scene);
    return writeAppSnapshot(scene, folder, "layers-panel/" + name);
}

AppSnapshotRegistration layersPanelScenes("layers-panel", [](const juce::File& folder, int) {
    int failures = 0;
    failures += writeScene(folder, "layers-panel-empty", [](PanelScene& s) { s.show(); });
    failures += writeScene(folder, "layers-panel-ten-one-selected", [](PanelScene& s) {
        addTen(s);
        s.manager.getLayer(6)->setSelected(true);
        s.show();
        s.panel.getScroller()->setViewPosition(0, 0);
    });
    failures += writeScene(folder, "layers-panel-ten-several-selected", [](PanelScene& s) {
        addTen(s);
        for (int i : {2, 5, 6, 9})
            s.manager.getLayer(i)->setSelected(true);
        s.show();
        s.panel.getScroller()->setViewPosition(0, 0);
    });
    failures += writeScene(folder, "layers-panel-hidden-long-canvas", [](PanelScene& s) {
        s.add("", 0, true);
        s.add("Sky", 0);
        s.add("A very long layer name that never fits its bar", 1)->setSelected(true);
        s.add("Hidden", 2)->setVisible(false);
        s.show();
    });
    failures += writeScene(folder, "layers-panel-editing", [](PanelScene& s) {
        s.add("", 0, true);
        s.add("Trees", 1)->setSelected(true);
        s.add("Sky", 2);
        s.show();
        if (auto* row = s.panel.findRow(s.manager.getLayer(2)))
        {
            auto* label = row->getNameItem()->label;
            label->showEditor();
            // There is an editor only while the label is being edited. The false sets the text
            // without sending a change message, so the half-typed name stays in the editor.
            if (auto* editor = label->getCurrentTextEditor())
                editor->setText("Trees and hil", false);
        }
    });
    failures += writeScene(folder, "layers-panel-sublayers-hidden-parent", [](PanelScene& s) {
        s.add("", 0, true);
        Layer* parent = s.add("Portrait", 0);
        parent->addSubLayer(new PanelDemoDetail());
        parent->addSubLayer(new PanelDemoDetail());
        // One sub-layer is hidden itself and the other only through its parent, so both cases are
        // in the picture.
        parent->getSubLayers()[1]->setVisible(false);
        parent->setVisible(false);
        s.add("Sky", 2)->setSelected(true);
        s.show();
    });
    failures += writeScene(folder, "layers-panel-dragging", [](PanelScene& s) {
        s.add("", 0, true);
        for (int i = 1; i <= 5; ++i)
            s.add("Layer " + juce::String(i), i);
        s.show();
        LayerItem* row = s.panel.getRows()[1];
        // The pointer in the list; events come relative to the moving row.
        const juce::Point<int> pointer = row->getPosition() + juce::Point<int>(120, 6);
        const juce::Point<int> at = pointer - row->getPosition();
        s.panel.mouseDown(layersPanelDemoEvent(*row, at, at));
        // The pointer climbs 75 pixels in 25 steps. The row's position is read again for each
        // event because the row moves along: at dy -33 with the row already 30 higher, the event's
        // y is 6 - 33 + 30 = 3. No mouseUp follows, so the drag is still on when the picture is
        // taken.
        for (int dy = -3; dy >= -75; dy -= 3)
            s.panel.mouseDrag(
                layersPanelDemoEvent(*row, pointer + juce::Point<int>(0, dy) - row->getPosition(), {}));
        s.panel.getAnimator().cancelAllAnimations(true);
    });
    failures += writeScene(
        folder, "layers-panel-popover-duplicate",
        [](PanelScene& s) {
            s.add("", 0, true)->setSelected(true);
            s.add("Sky", 2);
            s.show();
            // Reports the button to the panel directly, without a mouse click. This has to come
            // before placePopover, which needs the pop-over it opens.
            s.panel.controlChanged(s.panel.getDuplicateButton());
            s.placePopover(s.panel.getDuplicateButton());
        },
        420);
    failures += writeScene(
        folder, "layers-panel-popover-add",
        [](PanelScene& s) {
            s.add("", 0, true);
            s.add("Sky", 2)->setSelected(true);
            s.show();
            s.panel.controlChanged(s.panel.getAddLayerButton());
            s.placePopover(s.panel.getAddLayerButton());
        },
        420);
    return failures;
});
} // namespace
