#include "extras/tools/SxLightTool.h"

#include <cmath>

#include "foundation/SxAppServices.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxShading.h"
#include "tools/SxCanvasView.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxSlider.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// The handle of a light on the horizon sits on the ellipse through the image
// corners: sqrt(2) half sizes from the centre along each axis.
constexpr float cornerReach = 1.4142133f;
constexpr double pi = 3.14159265358979323846;
const char* const editorBoxName = "LightEditCalloutBox";

enum BulbImage
{
    bulb,
    bulbActive,
    largeBulb,
    largeBulbActive
};

// The bulb pictures, decoded once.
const juce::Image& bulbImage(BulbImage which)
{
    static const juce::Image images[4] = {sxInterfaceImage("tool_light-bulb"),
                                          sxInterfaceImage("tool_light-bulb_active"),
                                          sxInterfaceImage("tool_M_light-bulb"),
                                          sxInterfaceImage("tool_M_light-bulb_active")};
    return images[which];
}

SxStrokePoint viewPointOf(const juce::MouseEvent& e)
{
    return {e.position.x, e.position.y};
}

float distanceBetween(const SxStrokePoint& a, const SxStrokePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

SxLightTool::SxLightTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                         const juce::Image& onImage, SxLightToolCallback* lightClient, SxShading* lightShading)
    : SxTool(name, normalImage, hoverImage, onImage), client(lightClient), shading(lightShading)
{
}

SxLightTool::~SxLightTool()
{
    // A call-out still shown belongs to the main component; it must not
    // report its closing to a tool that is gone.
    if (editor.box != nullptr)
        editor.box->owner = nullptr;
    editorControls.clear();
}

//==== Handle mapping ==========================================================

SxFloatRect SxLightTool::imageAreaInView() const
{
    return canvasView->imageToViewRect(canvasView->getImageBounds());
}

SxStrokePoint SxLightTool::getLightHandlePoint(const SxLight* light) const
{
    const auto area = imageAreaInView();
    const auto width = std::trunc(area.right - area.left + 1.0f);
    const auto height = std::trunc(area.bottom - area.top + 1.0f);
    const double reach = std::cos(light->elevation * pi / 2.0);
    const double turn = 2.0 * pi * light->azimuth;
    const auto dx = maxFloat(-cornerReach, minFloat(cornerReach, (float)(std::cos(turn) * reach * cornerReach)));
    const auto dy = maxFloat(-cornerReach, minFloat(cornerReach, (float)(std::sin(turn) * reach * cornerReach)));
    return {width * 0.5f * dx + (area.left + area.right) / 2.0f, height * 0.5f * dy + (area.top + area.bottom) / 2.0f};
}

void SxLightTool::setLightFromViewPoint(SxLight* light, const SxStrokePoint& viewPoint) const
{
    const auto area = imageAreaInView();
    const auto halfWidth = (int)(area.right - area.left + 1.0f) / 2;
    const auto halfHeight = (int)(area.bottom - area.top + 1.0f) / 2;
    const SxStrokePoint q{(viewPoint.x - (area.left + area.right) / 2.0f) / (float)juce::jmax(1, halfWidth),
                          (viewPoint.y - (area.top + area.bottom) / 2.0f) / (float)juce::jmax(1, halfHeight)};
    setLightDirection(light, q, true);
}

void SxLightTool::setLightDirection(SxLight* light, const SxStrokePoint& q, bool scaled)
{
    const double x = scaled ? q.x / cornerReach : q.x;
    const double y = scaled ? q.y / cornerReach : q.y;
    const double rho = std::sqrt(x * x + y * y);
    light->elevation = (float)(std::acos(juce::jlimit(0.0, 0.99999, rho)) / (pi / 2.0));
    // At the centre the direction around it is undefined: the light keeps the
    // azimuth it had.
    if (rho > 0.0)
        light->azimuth = (float)(std::atan2(y, x) / (2.0 * pi));
    light->updateDirection();
}

void SxLightTool::snapFirstLightToHandle() const
{
    if (auto* first = shading->getLight(0))
        setLightFromViewPoint(first, getLightHandlePoint(first));
}

//==== Lights ==================================================================

SxLight* SxLightTool::getSelectedLight() const
{
    if (shading == nullptr)
        return nullptr;
    for (const auto& light : shading->lights)
        if (light->selected)
            return light.get();
    return nullptr;
}

void SxLightTool::selectOnly(const SxLight* light)
{
    for (const auto& each : shading->lights)
        each->selected = each.get() == light;
}

void SxLightTool::setShading(SxShading* newShading)
{
    shading = newShading;
}

void SxLightTool::duplicateSelectedLight()
{
    const auto* selected = getSelectedLight();
    if (selected == nullptr)
        return;
    auto copy = std::make_unique<SxLight>(*selected);
    copy->azimuth += SxSystemRandom::nextFloat() * 0.05f - 0.0025f;
    copy->elevation += SxSystemRandom::nextFloat() * 0.05f - 0.0025f;
    copy->updateDirection();
    auto* added = copy.get();
    shading->lights.push_back(std::move(copy));
    selectOnly(added);
    repaintCanvas();
    client->lightChanged(added);
    client->lightSelected(added);
}

void SxLightTool::deleteSelectedLight()
{
    auto* selected = getSelectedLight();
    if (selected == nullptr || shading->lights.size() < 2)
        return;
    // Nothing refers to the removed light afterwards: its record goes at once.
    shading->removeLight(selected).reset();
    auto* first = shading->getLight(0);
    selectOnly(first);
    rebindEmbeddedEditor();
    repaintCanvas();
    client->lightChanged(first);
    client->lightSelected(first);
}

void SxLightTool::resetLights()
{
    // clearLights destroys the old records.
    shading->clearLights();
    auto light = std::make_unique<SxLight>(-0.375f, 0.5f, SxRgbaPixel::fromArgb(127, 255, 255, 255));
    light->selected = true;
    auto* added = light.get();
    shading->lights.push_back(std::move(light));
    rebindEmbeddedEditor();
    repaintCanvas();
    client->lightChanged(added);
}

void SxLightTool::rebindEmbeddedEditor()
{
    // The client's panel stays up while lights go: its controls must not
    // keep writing into a destroyed light.
    if (embeddedEditor && !editorControls.empty())
        buildLightEditor(getSelectedLight());
}

//==== Activation and the buttons ==============================================

void SxLightTool::setActive(bool shouldBeActive)
{
    SxTool::setActive(shouldBeActive);
    if (!shouldBeActive)
        return;
    lightsHidden = false;
    const bool hasLights = shading != nullptr && !shading->lights.empty();
    client->lightSelected(hasLights ? getSelectedLight() : nullptr);
}

juce::Component* SxLightTool::addResetButton(juce::Component* parent)
{
    auto* button = new SxImageButton("resetLightButton");
    const auto normal = sxInterfaceImage("tool_reset");
    button->setImages(false, true, true, normal, 0.9f, {}, normal, 1.0f, {}, sxInterfaceImage("tool_reset-hover"),
                      1.0f, {});
    button->setTooltip("Replace all lights with one default light.");
    sxSetBounds(*button, "0, 3, left + 38, top + 21");
    button->addListener(this);
    parent->addAndMakeVisible(button);
    return button;
}

void SxLightTool::buttonClicked(juce::Button* button)
{
    if (button != nullptr && button->getName() == "resetLightButton")
    {
        controlChanged(button);
        return;
    }
    SxTool::buttonClicked(button);
    if (button != this)
        client->lightChanged(getSelectedLight());
}

void SxLightTool::controlChanged(juce::Component* control)
{
    if (control != nullptr && control->getName() == editorBoxName)
    {
        if (editor.closeIfDismissed(control))
            editorControls.clear();
        return;
    }
    if (control != nullptr && control->getName() == "resetLightButton" && shading != nullptr)
    {
        resetLights();
        return;
    }
    client->lightChanged(getSelectedLight());
}

void SxLightTool::sliderValueChanged(juce::Slider*)
{
    client->lightChanged(getSelectedLight());
}

bool SxLightTool::showsButtonsFor(const SxLight* light) const
{
    return light != nullptr && light->selected && !hideButtons;
}

SxFloatRect SxLightTool::getButtonRect(const SxStrokePoint& viewPoint, int index) const
{
    return SxToolButtons::getButtonRect(viewPoint, index, showEditButton);
}

//==== Pointer =================================================================

void SxLightTool::canvasMouseDown(const juce::MouseEvent& e)
{
    const auto held = canvasView->getHeldMouseEvents();
    if (held.size() == 2)
    {
        pinchActive = true;
        SxTool::canvasMouseDown(e);
        return;
    }
    if (held.size() != 1 || pinchActive)
        return;

    hitMode = HitMode::none;
    lightAtPress = getSelectedLight();
    if (shading->lights.empty())
        return;

    pressPoint = dragPoint = viewPointOf(e);
    const auto press = pressPoint;
    // Each button's rectangle with its right and bottom borders included.
    const auto onButton = [&press, this](const SxStrokePoint& handle, int index) {
        const auto rect = getButtonRect(handle, index);
        return press.x >= rect.left && press.x <= rect.right && press.y >= rect.top && press.y <= rect.bottom;
    };
    for (const auto& light : shading->lights)
    {
        if (!light->selected)
            continue;
        const auto handle = getLightHandlePoint(light.get());
        if (!hideButtons && shading->lights.size() > 1 && onButton(handle, 0))
        {
            hitMode = HitMode::deleteButton;
            return;
        }
        if (!hideButtons && onButton(handle, 3))
        {
            hitMode = HitMode::duplicateButton;
            return;
        }
        if (!hideButtons && showEditButton && onButton(handle, 1))
        {
            hitMode = HitMode::editButton;
            return;
        }
        if (distanceBetween(handle, press) < grabDistance)
        {
            grabOffset = {handle.x - press.x, handle.y - press.y};
            hitMode = HitMode::moveLight;
            break;
        }
    }
    if (hitMode == HitMode::none)
    {
        for (const auto& light : shading->lights)
        {
            const auto handle = getLightHandlePoint(light.get());
            if (distanceBetween(handle, press) < grabDistance)
            {
                grabOffset = {handle.x - press.x, handle.y - press.y};
                hitMode = HitMode::moveLight;
                selectOnly(light.get());
                client->lightSelected(light.get());
                break;
            }
        }
    }
    canvasView->repaintView();
}

juce::Rectangle<int> SxLightTool::bulbArea(const SxStrokePoint& centre) const
{
    return {(int)std::floor(centre.x) - bulbWidth / 2, (int)std::floor(centre.y) - bulbHeight / 2, bulbWidth,
            bulbHeight};
}

void SxLightTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    const auto held = canvasView->getHeldMouseEvents();
    if (held.size() == 2)
    {
        SxTool::canvasMouseDrag(e);
        return;
    }
    if (held.size() != 1 || pinchActive || shading->lights.empty() || hitMode != HitMode::moveLight)
        return;
    // The bulb is drawn at the pointer plus the grab offset: the repainted
    // area covers it at both places, with the buttons beside the old one.
    const auto oldBulb = SxStrokePoint{dragPoint.x + grabOffset.x, dragPoint.y + grabOffset.y};
    dragPoint = viewPointOf(e);
    const auto newBulb = SxStrokePoint{dragPoint.x + grabOffset.x, dragPoint.y + grabOffset.y};
    canvasView->repaintViewArea(bulbArea(oldBulb).expanded(10).getUnion(bulbArea(newBulb).expanded(10)));
}

void SxLightTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const auto held = canvasView->getHeldMouseEvents();
    if (held.size() == 1)
    {
        SxTool::canvasMouseUp(e);
        return;
    }
    if (!held.empty())
        return;
    if (pinchActive)
    {
        pinchActive = false;
        return;
    }

    const auto release = viewPointOf(e);
    auto* selected = getSelectedLight();
    switch (hitMode)
    {
        case HitMode::moveLight:
            if (selected != nullptr && distanceBetween(release, pressPoint) >= 5.0f)
            {
                setLightFromViewPoint(selected, {release.x + grabOffset.x, release.y + grabOffset.y});
                client->lightChanged(selected);
            }
            break;
        case HitMode::editButton:
            if (selected != nullptr && selected == lightAtPress)
                openLightEditor(selected);
            break;
        case HitMode::deleteButton:
            deleteSelectedLight();
            break;
        case HitMode::duplicateButton:
            duplicateSelectedLight();
            break;
        case HitMode::none:
            lightsHidden = !lightsHidden;
            break;
    }
    hitMode = HitMode::none;
    canvasView->repaintView();
}

//==== Overlay =================================================================

void SxLightTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect&)
{
    if (lightsHidden || shading == nullptr || shading->lights.empty())
        return;
    for (const auto& light : shading->lights)
    {
        auto position = getLightHandlePoint(light.get());
        if (light->selected && hitMode == HitMode::moveLight)
            position = {dragPoint.x + grabOffset.x, dragPoint.y + grabOffset.y};
        const auto area = juce::Rectangle<float>(position.x - bulbWidth / 2.0f, position.y - bulbHeight / 2.0f,
                                                 (float)bulbWidth, (float)bulbHeight);
        const auto& picture = bulbImage(largeBulbImages ? (light->selected ? largeBulbActive : largeBulb)
                                                        : (light->selected ? bulbActive : bulb));
        g.setOpacity(light->selected ? 0.85f : 1.0f);
        g.drawImage(picture, area, juce::RectanglePlacement::stretchToFit);
        g.setOpacity(1.0f);
        if (!light->selected)
            continue;
        juce::Graphics::ScopedSaveState saved(g);
        const auto drawButton = [&g, &position, this](int index) {
            SxToolButtons::drawButton(g, position, index, showEditButton);
        };
        if (shading->lights.size() > 1 && !hideButtons)
            drawButton(SxToolButtons::deleteButton);
        if (!hideButtons)
            drawButton(SxToolButtons::duplicateButton);
        if (showEditButton && !hideButtons)
            drawButton(SxToolButtons::editButton);
    }
}

//==== Editor ==================================================================

void SxLightTool::setEditorComponent(SxLayoutComponent* component)
{
    embeddedContent = component;
    embeddedEditor = true;
}

void SxLightTool::openLightEditor(SxLight* light)
{
    auto* host = SxToolkitHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr)
        return;
    auto handle = getLightHandlePoint(light);
    handle.y += 25.0f;
    const auto anchor = SxToolCallOutEditor::viewPointInMainComponent(canvasView, handle);
    const int height = !showLightControls ? 135 : (!showShadowControls ? 65 : (!showShadowSoftness ? 125 : 165));
    editor.createContent(250, height, -5, 0);
    buildLightEditor(light);
    // Below the bulb, or above it when the editor would not fit.
    int y = anchor.y + 10;
    if (y + height >= main->getHeight())
        y = anchor.y - 60;
    editor.show(editorBoxName, {anchor.x, y, 5, 5}, this);
}

void SxLightTool::buildLightEditor(SxLight* light)
{
    auto* content = getEditorContent();
    if (content == nullptr)
        return;
    editorControls.clear();
    // Rebuilding deletes the rows of the last build with their controls.
    if (embeddedEditor)
        content->rebuild(5, 5);
    else
        content->rebuild(-5, 0);
    if (light == nullptr)
        return;

    const bool tall = embeddedEditor && content->getHeight() >= 400;
    const auto colourRow = [&](const char* name, const char* caption, SxRgbaPixel* colour, float* strength,
                               const char* tooltip, const char* chipTooltip) {
        auto* row = new SxColorChipSelectionSlider(name, content, caption, colour, false, false);
        row->bindFloatValue(strength);
        row->slider->setRange(0.0, 1.0);
        row->addListener(this);
        row->ownerCallback = this;
        row->slider->setTooltip(tooltip);
        row->chip->setTooltip(chipTooltip);
        editorControls.push_back(row);
        return row;
    };
    const auto sliderRow = [&](const char* name, const char* caption, float* value, double maximum,
                               const char* tooltip) {
        auto* row = new SxLabelSlider(name, content, caption, false);
        row->bindFloatValue(value);
        row->slider->setRange(0.0, maximum, 1.0);
        row->addListener(this);
        row->slider->setTooltip(tooltip);
        editorControls.push_back(row);
        return row;
    };
    const char* const lightTip = "The overall strength of the light. Moving the slider right will show more details "
                                 "and left will show less details.";
    if (tall)
    {
        for (auto* row : {(SxComponent*)colourRow("lightColorSlider", "Light Strength", &light->lightColor,
                                                  &light->lightStrength, lightTip,
                                                  "Changes light temperature and colorcast."),
                          (SxComponent*)colourRow("shadowColorStrengthSlider", "Shadow Strength", &light->shadowColor,
                                                  &light->shadowStrength, "Adjusts the shadow darkness.",
                                                  "Change shadow color."),
                          (SxComponent*)sliderRow("shadowHeightSlider", "Shadow Height", &light->shadowHeight, 15.0,
                                                  "Increases the distance of the shadow off the paper."),
                          (SxComponent*)sliderRow("shadowRadiusSlider", "Shadow Softness", &light->shadowRadius, 25.0,
                                                  "Softens the edge of the shadow making it translucent.")})
            content->addFullWidthRow(row, false);
    }
    else
    {
        const bool all = embeddedEditor;
        auto* lightRow = all || showLightControls
                             ? colourRow("lightColorSlider", "Light Strength", &light->lightColor,
                                         &light->lightStrength, lightTip, "Change light color.")
                             : nullptr;
        const bool shadows = all || showShadowControls;
        auto* shadowRow = shadows ? colourRow("shadowColorStrengthSlider", "Shadow Strength", &light->shadowColor,
                                              &light->shadowStrength, "Controls the overall strength of the shadow.",
                                              "Change shadow color.")
                                  : nullptr;
        auto* heightRow = shadows ? sliderRow("shadowHeightSlider", "Shadow Height", &light->shadowHeight, 15.0,
                                              "Change how high the shadow is.")
                                  : nullptr;
        auto* radiusRow = shadows && (all || showShadowSoftness)
                              ? sliderRow("shadowRadiusSlider", "Shadow Softness", &light->shadowRadius, 25.0,
                                          "Change the softness of the shadow.")
                              : nullptr;
        if (all)
        {
            content->addPairRow(lightRow, shadowRow, false);
            content->addPairRow(heightRow, radiusRow, false);
        }
        else
        {
            for (auto* row : {(SxComponent*)lightRow, (SxComponent*)shadowRow, (SxComponent*)heightRow,
                              (SxComponent*)radiusRow})
                if (row != nullptr)
                    content->addFullWidthRow(row, false);
        }
    }
    content->layoutRows();
    updateEditorControls();
}

void SxLightTool::updateEditorControls()
{
    for (auto* control : editorControls)
        if (auto* updatable = dynamic_cast<SxUpdateComponent*>(control))
            updatable->update();
}
