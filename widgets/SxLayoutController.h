#pragma once

#include <map>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"

class SxSlider;

// A queued change of one row's visibility.
struct SxLayoutVisibilityRequest
{
    juce::Component* component = nullptr;
    bool show = true;
};

// The holder of the two or three controls of a pair or triple row; it
// deletes them with itself.
class SxLayoutControllerCombinedComponent : public SxComponent
{
public:
    SxLayoutControllerCombinedComponent() = default;

    // A child is visible with alpha above 0.
    bool hasVisibleChild() const;
    // One of components is a child.
    bool containsAnyOf(const std::vector<juce::Component*>& components) const;
};

// The column of an effect's control rows: the ordered rows, the spacing and
// flags of each row's component, every row's place and the column's height,
// and the animated show/hide sequence on its own timers.
//
// Rows are components. The controller does not own a row while it is only
// listed; once layoutRows has made it a child it is deleted with the
// controller. The spacing and the kept-layout flag stay with the component
// (removing and re-adding it keeps them) until the component is deleted.
class SxLayoutController : public juce::Component, public juce::MultiTimer, private juce::ComponentListener
{
public:
    explicit SxLayoutController(int rowGap);
    ~SxLayoutController() override;

    // keep = true sets the component's kept-layout flag: the row keeps the
    // horizontal terms of the expression it was last placed with.
    virtual void appendRow(juce::Component* component);
    virtual void addRow(juce::Component* component, bool keep);
    // Takes every occurrence out; the component stays a child until the next
    // layoutRows, after which its caller owns it again.
    virtual void removeRow(juce::Component* component);
    // The component at the column's width; 45 high when it had no height.
    virtual void addFullWidthRow(juce::Component* component, bool keep);
    // The two side by side in a new combined row 10 pixels apart at the middle.
    virtual void addPairRow(juce::Component* first, juce::Component* second, bool keep);
    // The three in thirds in a new combined row, 10 pixels down and 34 high
    // (the row is at least 44 high).
    virtual void addTripleRow(juce::Component* first, juce::Component* second, juce::Component* third, bool keep);
    // Directly after / before the first occurrence of reference, appended
    // when reference is not listed.
    virtual void insertRowAfter(juce::Component* component, juce::Component* reference, bool keep);
    virtual void insertRowBefore(juce::Component* component, juce::Component* reference, bool keep);
    virtual void insertRowAtTop(juce::Component* component, bool keep);
    // Empties the rows and forgets every spacing; the kept-layout flags stay.
    virtual void clearRows();
    virtual void setSpaceAbove(juce::Component* component, int pixels);
    virtual void setSpaceBelow(juce::Component* component, int pixels);
    // The first row of that name, else null (rows inside pairs and triples
    // are not searched).
    virtual juce::Component* findRowByName(const juce::String& name) const;
    // The first row of that name that is a slider, else null.
    template <typename Slider = SxSlider>
    Slider* findSliderByName(const juce::String& name) const
    {
        for (auto* row : rows)
            if (row->getName() == name)
                if (auto* slider = dynamic_cast<Slider*>(row))
                    return slider;
        return nullptr;
    }
    // Places every row at once, top to bottom; a row at alpha 0 takes no space.
    virtual void layoutRows();
    // The column's height into totalHeight; skipHidden leaves out the rows
    // asked to hide since the queue was last cleared.
    virtual void computeTotalHeight(bool skipHidden);

    // Queues a change of the component's visibility (dropped when the
    // component already shows as asked).
    void setComponentVisible(juce::Component* component, bool show);
    // Forgets the queue and the rows asked to hide.
    void clearPendingVisibility();
    // Runs the queued changes: fade-outs, rows sliding to their new places,
    // fade-ins, then the queue cleared; milliseconds <= 5 does it all at once.
    void applyVisibilityChanges(int milliseconds, bool relayoutWhenNothingPending);
    // Moves every row that takes part to its place along easeType.
    void relayoutAnimated(int milliseconds, int easeType);

    void paint(juce::Graphics&) override {}
    void timerCallback(int timerID) override;

    int getSpaceAbove(const juce::Component* component) const;
    int getSpaceBelow(const juce::Component* component) const;
    bool keepsLayout(const juce::Component* component) const;
    // The number of components the controller keeps spacing or flags for.
    int getNumRowDataEntries() const noexcept { return (int) rowData.size(); }

    std::vector<juce::Component*> rows;
    int topOffset = 0;
    int rowGap;
    int totalHeight = 0;
    EaseComponentAnimator animator;
    std::vector<std::unique_ptr<SxLayoutVisibilityRequest>> pendingRequests;
    std::vector<juce::Component*> showing, hiding, hiddenComponents;
    int animationTime = 300;

    // Timers of the show/hide sequence.
    enum
    {
        relayoutOutTimer = 105,
        fadeInTimer = 106,
        relayoutInTimer = 110,
        clearTimer = 120
    };

private:
    struct RowData
    {
        int spaceAbove = 0;
        int spaceBelow = 0;
        bool keepLayout = false;
    };

    RowData& dataFor(juce::Component* component);
    const RowData* findData(const juce::Component* component) const;
    void track(juce::Component* component);
    void insertAt(size_t index, juce::Component* component, bool keep);
    void placeRow(juce::Component& component, int y);
    int shortTime() const noexcept { return animationTime < 300 ? animationTime : animationTime - 250; }
    void componentBeingDeleted(juce::Component& component) override;

    std::map<const juce::Component*, RowData> rowData;
    // Every component the controller listens to (rows and those with data).
    std::vector<juce::Component*> watched;
};

// Whether the component shows: visible with alpha above 0.
bool sxShowsNow(const juce::Component& component);
