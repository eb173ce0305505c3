// The control panel of a layer: its pages, tool row hooks, panel row and the
// user preset folder.
#include <algorithm>

#include "foundation/SxAppServices.h"
#include "layers/AddonCallback.h"
#include "layers/Layer.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "tools/SxTool.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxMainTabComponent.h"

LayerPanelRow* Layer::createLayerListItem()
{
    auto* host = LayerAppHost::getInstance();
    if (host == nullptr)
        return nullptr;
    auto* row = host->createLayerPanelRow(*this);
    if (row != nullptr && alwaysRenders())
        row->hideVisibilityButton();
    return row;
}

void Layer::buildControls()
{
    tools.clear();
    currentTool = nullptr;
    buildTabPages();
}

juce::Component* Layer::buildToolButtons()
{
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->buildControls(this);
    return nullptr;
}

void Layer::buildTabPages()
{
    const int count = std::max(1, getNumTabPages());
    for (int i = 0; i < count; ++i)
    {
        auto* page = new SxMainTabComponent(false, showsTabScrollbar());
        page->setName(juce::String(i));
        tabPages.push_back(page);
        page->setBounds(0, 0, 256, 1000);
        page->setVisible(i == 0);
    }
}

void Layer::prepareAdjustPage(SxMainTabComponent& page)
{
    page.rebuild(5, 3);
    // The tab's images first, so that its bubble reads the page's name.
    const juce::Image active = sxInterfaceImage("icon_Mtab_adjust_active");
    page.setTabImages(sxInterfaceImage("icon_Mtab_adjust"), active, active);
    page.setName("Adjust");
    page.rebuild(-2, 3);
}

void Layer::destroyControls()
{
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->controlsClosed();

    auto* active = getActiveTool();
    if (active != nullptr && std::find(tools.begin(), tools.end(), active) != tools.end() && callback != nullptr)
        callback->setActiveTool(nullptr);

    deleteTabPages();
    updatables.clear();
    popupParent = nullptr;
}

void Layer::deleteTabPages()
{
    // A page deletes its rows, last first, with itself.
    for (auto* page : tabPages)
        delete page;
    tabPages.clear();
}

void Layer::refreshControls()
{
    for (auto* page : tabPages)
        page->update();
    for (auto* updatable : updatables)
        updatable->update();
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->refresh();
}

void Layer::notifyLayerCallback()
{
    if (callback != nullptr)
        callback->layerChanged();
}

juce::Component* Layer::getControlsParent()
{
    auto* host = LayerAppHost::getInstance();
    return host != nullptr ? host->getControlsParent() : nullptr;
}

int Layer::getSelectedTabPage() const
{
    return selectedTabPage == -1 ? getDefaultTabPage() : selectedTabPage;
}

//==== User presets =================================================================

juce::File Layer::getUserPresetFolder() const
{
    return SxAppServices::getUserDataFolder().getChildFile("EffectPresets").getChildFile(getCategoryName());
}

bool Layer::hasUserPresets()
{
    const auto folder = getUserPresetFolder();
    if (!folder.isDirectory())
        return false;
    return folder.getNumberOfChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles) > 1;
}

bool Layer::writeUserPresetFile(const Layer& layer, const juce::String& fileName, const void* bytes,
                                size_t byteCount, const juce::String& folderName)
{
    const auto folder = folderName.isEmpty()
                            ? layer.getUserPresetFolder()
                            : SxAppServices::getUserDataFolder().getChildFile("EffectPresets").getChildFile(folderName);
    if (!folder.createDirectory().wasOk())
        return false;
    const auto file = folder.getChildFile(fileName);
    if (file.exists() && !file.deleteFile())
        return false;
    return file.replaceWithData(bytes, byteCount);
}
