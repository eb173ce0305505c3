#pragma once

#include <utility>
#include <vector>

#include "widgets/SxComponent.h"

class SxImageButton;

// Shells for pickers of a category of images, with the listener set of the
// image list. Concrete pickers supply the button, timer, change, async and
// key handling; both delete their children with themselves.
class CategoryImageList : public SxComponent,
                          public juce::Button::Listener,
                          public juce::MultiTimer,
                          public juce::ChangeListener,
                          public juce::AsyncUpdater,
                          public SxControlChangedCallback,
                          public juce::KeyListener
{
public:
    CategoryImageList() : SxComponent(juce::String()) {}
    ~CategoryImageList() override = default;

    void buttonStateChanged(juce::Button*) override {}
    using juce::Component::keyPressed;
};

class CategoryImageListSlideComponent : public SxComponent,
                                        public juce::Button::Listener,
                                        public juce::MultiTimer,
                                        public juce::ChangeListener,
                                        public juce::AsyncUpdater,
                                        public SxControlChangedCallback,
                                        public juce::KeyListener
{
public:
    CategoryImageListSlideComponent() : SxComponent(juce::String()) {}
    ~CategoryImageListSlideComponent() override = default;

    void buttonStateChanged(juce::Button*) override {}
    using juce::Component::keyPressed;
};

// An opener-style button showing the first picture of the first category:
// each category is a pair whose second string names a resource-pack group.
// Clicking it does nothing.
class CategoryImageListButton : public SxComponent, public juce::Button::Listener
{
public:
    using Category = std::pair<juce::String, juce::String>;

    CategoryImageListButton();
    ~CategoryImageListButton() override;

    virtual void setCategories(const std::vector<Category>& categories);
    virtual void buildButton(std::vector<Category> categories);
    virtual void setButtonImage(const juce::Image& image);
    virtual void createOpenerButton();
    virtual void addShadowOverlay();
    virtual void addBorderOverlay();
    virtual void loadCategoryImage(std::vector<Category> categories);

    void buttonClicked(juce::Button*) override {}

    SxImageButton* openerButton = nullptr;
};
