// The main window's interface: the window at 1024 x 601 and 1920 x 1080
// empty, painted and rendering with the side panels open
// (window-<size>-empty / -painted / -rendering), the disabled window under a
// modal dialog (window-modal), the brush chosen with its option row under the
// top bar (window-<size>-brush-options), the top bar's buttons in their four states
// (top-bar-buttons) and a long tooltip over the top bar (top-bar-tooltip).
#include <iostream>

#include "app/GenericAppDocument.h"
#include "app/SxMainLookAndFeel.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "layers/LayerManager.h"
#include "layers/VelumbraEffect.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
int writeWindowScene(const juce::File& folder, int seed)
{
    int failed = 0;
    const juce::File photo = sampleSnapshotPhoto(folder, seed);
    for (const auto& [width, height] : {std::pair{1024, 601}, {1920, 1080}})
    {
        const juce::String prefix = "window-" + juce::String(width) + "x" + juce::String(height);
        auto component = makeSnapshotWindowContent(width, height);
        failed += writeAppSnapshot(*component, folder, prefix + "-empty");

        if (!component->openImage(photo, false) ||
            !pumpUntil([&] { return !component->isRenderInProgress(); }, 300000))
        {
            std::cerr << "the sample photo could not be painted\n";
            return failed + 1;
        }
        component->getDocumentViewComponent()->fitToWindow(false);
        failed += writeAppSnapshot(*component, folder, prefix + "-painted");

        component->getDocument()->getLayerManager().markAllDirty();
        component->requestRender();
        failed += writeAppSnapshot(*component, folder, prefix + "-rendering");
        pumpUntil([&] { return !component->isRenderInProgress(); }, 300000);

        if (width == 1024)
        {
            // A dialog over the window: everything but getting a photo is off.
            juce::Label dialog("dialog", "A modal dialog");
            dialog.setColour(juce::Label::backgroundColourId, juce::Colour(58, 58, 58));
            dialog.setColour(juce::Label::textColourId, juce::Colours::white);
            dialog.setJustificationType(juce::Justification::centred);
            component->addAndMakeVisible(dialog);
            dialog.setBounds(312, 200, 400, 150);
            component->showModal(&dialog, true);
            failed += writeAppSnapshot(*component, folder, "window-modal");
            component->endModal(&dialog);
            component->removeChildComponent(&dialog);

            // The long tooltip of the original button, where the tooltip
            // window puts it under the pointer.
            juce::Component* original = component->findChildWithID("topBar")->findChildWithID("originalButton");
            TooltipPicture tip(dynamic_cast<juce::Button*>(original)->getTooltip());
            component->addAndMakeVisible(tip);
            tip.setTopLeftPosition(original->getX() + 12, original->getBottom() + 12);
            failed += writeAppSnapshot(*component, folder, "top-bar-tooltip");
            component->removeChildComponent(&tip);
        }

        // The selected layer's brush chosen: its options fill the row under
        // the top bar up to the panel's arrow.
        if (auto* allaPrima = dynamic_cast<VelumbraEffect*>(component->getDocument()->getLayerManager().getSelectedLayer());
            allaPrima != nullptr && allaPrima->brushOnTool != nullptr)
        {
            if (!allaPrima->brushOnTool->isActive())
                allaPrima->brushOnTool->buttonClicked(allaPrima->brushOnTool);
            failed += writeAppSnapshot(*component, folder, prefix + "-brush-options");
        }
        else
        {
            std::cerr << "the painted photo has no brush tool to choose\n";
            ++failed;
        }
        component->shutdownComponent();
    }
    return failed;
}

// Every round top-bar button in a column per state: normal, under the
// pointer, pressed and disabled; below them the effect panel's random-style
// button and the two panel arrows in the same states.
int writeTopBarButtonsScene(const juce::File& folder, int)
{
    const char* const icons[] = {"tool_get-photo", "tool_save",     "tool_crop",     "tool_zoom-in",
                                 "tool_zoom-out",  "tool_undo",     "tool_redo",     "tool_original",
                                 "tool_info",      "tool_products", "tool_randomize", "tool_news"};
    const juce::Button::ButtonState states[] = {juce::Button::buttonNormal, juce::Button::buttonOver,
                                                juce::Button::buttonDown, juce::Button::buttonNormal};
    auto board = std::make_unique<juce::Component>();
    const int rows = (int)std::size(icons) + 3;
    board->setSize(4 * 70 + 10, rows * 50 + 10);
    struct Background : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(65, 65, 65)); }
    };
    Background background;
    background.setBounds(board->getLocalBounds());
    board->addAndMakeVisible(background);
    std::vector<std::unique_ptr<juce::Button>> buttons;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < rows; ++row)
        {
            std::unique_ptr<juce::Button> button;
            if (row < (int)std::size(icons))
                button = std::make_unique<SxMainMenuButton>(icons[row], sxInterfaceImage(icons[row]), "");
            else
            {
                auto image = std::make_unique<SxImageButton>("image");
                if (row == (int)std::size(icons))
                {
                    image->setImages(false, true, true, sxInterfaceImage("tool_random-style_light"), 1.0f, {},
                                     sxInterfaceImage("tool_random-style-hover_light"), 1.0f, {},
                                     sxInterfaceImage("tool_random-style-hover"), 1.0f, {});
                    image->setSize(44, 44);
                }
                else
                {
                    const juce::Image arrow =
                        sxInterfaceImage(row == (int)std::size(icons) + 1 ? "ui_arrow-right" : "ui_arrow-left");
                    image->setImages(false, true, true, arrow, 1.0f, {}, arrow, 1.0f, {}, arrow, 1.0f, {});
                    image->setSize(41, 30);
                }
                button = std::move(image);
            }
            board->addAndMakeVisible(*button);
            button->setTopLeftPosition(10 + column * 70, 10 + row * 50);
            button->setState(states[column]);
            button->setEnabled(column != 3);
            // As the window dims its disabled buttons.
            button->setAlpha(column != 3 ? 1.0f : 0.35f);
            buttons.push_back(std::move(button));
        }
    }
    const int failed = writeAppSnapshot(*board, folder, "top-bar-buttons");
    buttons.clear();
    return failed;
}

const AppSnapshotRegistration windowScene("window", writeWindowScene);
const AppSnapshotRegistration topBarButtonsScene("top-bar-buttons", writeTopBarButtonsScene);
} // namespace
