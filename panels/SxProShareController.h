#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/ShareHost.h"
#include "widgets/SxComponent.h"

class SxColorComponent;
class SxScroller;

// One entry of the share panel.
class ProShareObject
{
public:
    virtual ~ProShareObject() = default;

    juce::String name{"Blank"};
    juce::Image icon;
    int id = 0;
};

// A recommended-app record: a display name and an icon. Nothing in the
// application supplies any.
struct SxShareRecommendedApp
{
    juce::String name;
    juce::Image icon;
};

// The share panel: a scrolling column of titled sections, each with entries
// (an icon and a label); a click on an entry reports its id to the callback,
// Escape asks the callback to close the panel. The owner builds it, adds the
// rows, shows it, and resets it when it closes, so every opening starts from
// nothing.
//
// Rows stack from y = 8: a section title takes 15 more pixels above it unless
// it is the first row, then 10 for the title and 5 for its separator; every
// entry takes 32 + 5 + 8 = 45. nextY is where the next row would go; the
// content is 5 pixels taller.
class SxProShareController : public SxComponent, public juce::Button::Listener, public juce::AsyncUpdater
{
public:
    explicit SxProShareController(SxProShareDialogCallback* callback);
    ~SxProShareController() override;

    virtual void addSection(const juce::String& title);
    virtual void addEntry(const juce::String& name, const juce::Image& icon, int id);
    virtual void unusedOperation() {}
    virtual void reset();
    // The anchor is not used.
    virtual void build(juce::Component* anchor);
    virtual void loadRecommendedApps();
    virtual void addRecommendedApps();

    bool isBuilt() const noexcept { return built; }
    int getNextY() const noexcept { return nextY; }
    SxScroller* getScroller() const noexcept { return scroller; }
    juce::Component* getContent() const noexcept;
    const std::vector<std::unique_ptr<ProShareObject>>& getEntries() const noexcept { return entries; }

    void buttonClicked(juce::Button* button) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics&) override {}
    void resized() override;
    void handleAsyncUpdate() override {}

    // The first id of the recommended-apps section.
    static constexpr int firstRecommendedId = 15050;

    SxProShareDialogCallback* callback;
    bool skipRecommended = false;
    std::vector<SxShareRecommendedApp> recommendedCandidates;
    std::vector<SxShareRecommendedApp> recommendedShown;

private:
    void resizeContent();
    void clearRows(bool deferDeletion);
    void updateScrollBar();

    std::vector<std::unique_ptr<ProShareObject>> entries;
    SxScroller* scroller = nullptr;
    SxColorComponent* content = nullptr;
    int itemHeight = 32;
    int sectionGap = 8;
    int leftMargin = 20;
    int nextY = 8;
    bool built = false;
};

// A program the panel offers under "Send To...": its name and icon.
struct SxShareProgramEntry
{
    juce::String name;
    juce::Image icon;
};

// The main component's rows of this product: "Save" (Save 0, Save Project 1
// when offered, Save Preset 2), "Social" (Follow Us 8, Newsletter Signup 9,
// Email Support 10) and, when programs were found, "Send To..." (100 + index).
// Builds the panel first when it is not built; a built panel is left as it is.
void fillShareController(SxProShareController& panel, const std::vector<SxShareProgramEntry>& programs,
                         bool offersSaveProject);
// The height the owner gives the panel: its rows, at most 450.
int shareControllerHeight(const SxProShareController& panel);
