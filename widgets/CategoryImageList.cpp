/*
 * Builds an image button faced with the first picture of the first category. setCategories hands a
 * non-empty list to buildButton, which adds the opener button, then a shadow and a border on top
 * of it. The picture comes from the image cache or, failing that, from the resource pack, and is
 * then cached under its name. The component must have its size before the categories are set,
 * because the layout is computed only while building.
 */
#include "widgets/CategoryImageList.h"

#include "image/SxNamedImageCache.h"
#include "image/SxResourcePack.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"

CategoryImageListButton::CategoryImageListButton() : SxComponent(juce::String()) {}

CategoryImageListButton::~CategoryImageListButton()
{
    sxDeleteChildrenLastFirst(*this);
    // The button was among the children just deleted, so the pointer would otherwise dangle.
    openerButton = nullptr;
}

void CategoryImageListButton::setCategories(const std::vector<Category>& categories)
{
    if (!categories.empty())
        buildButton(categories);
}

void CategoryImageListButton::buildButton(std::vector<Category> categories)
{
    if (categories.empty())
        return;
    createOpenerButton();
    loadCategoryImage(categories);
    addShadowOverlay();
    addBorderOverlay();
}

void CategoryImageListButton::setButtonImage(const juce::Image& image)
{
    if (openerButton == nullptr || !image.isValid())
        return;
    openerButton->setImages(false, true, false, image, 0.9f, {}, image, 0.9f, {}, image, 1.0f, {});
}

void CategoryImageListButton::createOpenerButton()
{
    delete openerButton;
    openerButton = new SxImageButton("ImageButtonClosed");
    // Leaves a two-pixel margin: a 100 by 60 component gets a 96 by 56 button.
    openerButton->setBounds(2, 2, getWidth() - 4, getHeight() - 4);
    openerButton->addListener(this);
    addAndMakeVisible(openerButton);
}

void CategoryImageListButton::addShadowOverlay()
{
    auto* shadow = new SxImageComponent("shadowImageComp");
    shadow->setImage(sxInterfaceImage("shadow-image-list"), juce::RectanglePlacement::stretchToFit);
    shadow->setBounds(2, 2, getWidth() - 4, getHeight() - 4);
    // The shadow covers the opener button, so clicks must pass through it.
    shadow->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(shadow);
}

void CategoryImageListButton::addBorderOverlay()
{
    auto* border = new SxImageComponent("TempImageComp");
    border->setImage(sxInterfaceImage("ImageListBorder"), juce::RectanglePlacement::stretchToFit);
    border->setBounds(getLocalBounds());
    border->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(border);
}

void CategoryImageListButton::loadCategoryImage(std::vector<Category> categories)
{
    if (categories.empty())
        return;
    const juce::String group = categories.front().second;
    const auto names = getResourcePackEntryNames(group, false);
    if (names.isEmpty())
        return;
    juce::Image image = SxImageCache::getFromName(names[0]);
    if (!image.isValid())
    {
        image = loadResourcePackImage(group, names[0]);
        SxImageCache::addImageToCache(image, names[0]);
    }
    setButtonImage(image);
}
