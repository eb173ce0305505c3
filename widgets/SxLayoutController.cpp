/*
 * Lays out a column of components from top to bottom, and fades and slides them when some are
 * shown or hidden. Row calls mainly edit the ordered list; layoutRows then makes the listed
 * components children and places them. Visibility takes another path: setComponentVisible queues
 * changes, applyVisibilityChanges sorts the queue into showing and hiding, and timerCallback runs
 * the steps, with relayoutAnimated moving the rows. Spacing and flags sit in a map keyed by
 * component, and a listener clears out a component's pointers when it is deleted. The outcome for
 * the owner is totalHeight.
 */
#include "widgets/SxLayoutController.h"

#include <algorithm>

#include "widgets/SxLayoutComponent.h"

namespace
{
bool listHas(const std::vector<juce::Component*>& list, const juce::Component* component)
{
    return std::find(list.begin(), list.end(), component) != list.end();
}

void eraseAll(std::vector<juce::Component*>& list, const juce::Component* component)
{
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

// The row's own expression with its y term replaced: the four terms split at
// the commas, y put in place of the second. The terms are taken as text, never
// as a format, so a stored "%d" only stands for the component's height.
juce::String keptExpressionAt(const juce::String& stored, int y, int height)
{
    // For y 40 and height 30, a stored "5, 0, left + 100, top + %d" becomes "5, 40, left + 100,
    // top + 30", give or take spaces.
    juce::StringArray terms;
    terms.addTokens(stored, ",", {});
    if (terms.size() != 4)
        return {};
    return (terms[0] + ", " + juce::String(y) + ", " + terms[2] + ", " + terms[3])
        .replaceFirstOccurrenceOf("%d", juce::String(height));
}
} // namespace

bool sxShowsNow(const juce::Component& component)
{
    return component.isVisible() && component.getAlpha() > 0.0f;
}

//==== Combined rows ==================================================================

bool SxLayoutControllerCombinedComponent::hasVisibleChild() const
{
    for (auto* child : getChildren())
        if (sxShowsNow(*child))
            return true;
    return false;
}

bool SxLayoutControllerCombinedComponent::containsAnyOf(const std::vector<juce::Component*>& components) const
{
    for (auto* child : getChildren())
        if (listHas(components, child))
            return true;
    return false;
}

//==== The controller ==================================================================

SxLayoutController::SxLayoutController(int gap) : rowGap(gap) {}

SxLayoutController::~SxLayoutController()
{
    stopTimer(relayoutOutTimer);
    stopTimer(fadeInTimer);
    stopTimer(relayoutInTimer);
    stopTimer(clearTimer);
    // Watched components can outlive the controller, such as a row taken out and given back to its
    // caller, and would then call a dead listener. Unhooking them before the children go also
    // keeps componentBeingDeleted from running during the deletion.
    for (auto* component : watched)
        component->removeComponentListener(this);
    watched.clear();
    sxDeleteChildrenLastFirst(*this);
}

void SxLayoutController::track(juce::Component* component)
{
    if (component != nullptr && !listHas(watched, component))
    {
        watched.push_back(component);
        component->addComponentListener(this);
    }
}

void SxLayoutController::componentBeingDeleted(juce::Component& component)
{
    // The component's spacing and flags go with it, and so does every mention
    // of it, so that nothing reaches a deleted row.
    rowData.erase(&component);
    eraseAll(watched, &component);
    eraseAll(rows, &component);
    eraseAll(showing, &component);
    eraseAll(hiding, &component);
    eraseAll(hiddenComponents, &component);
    pendingRequests.erase(std::remove_if(pendingRequests.begin(), pendingRequests.end(),
                                         [&](const auto& request) { return request->component == &component; }),
                          pendingRequests.end());
}

SxLayoutController::RowData& SxLayoutController::dataFor(juce::Component* component)
{
    // Tracking comes first so that the entry is erased when the component dies; otherwise a new
    // component at the same address would inherit the old spacing. A missing entry is created with
    // zeros and no flag.
    track(component);
    return rowData[component];
}

const SxLayoutController::RowData* SxLayoutController::findData(const juce::Component* component) const
{
    auto found = rowData.find(component);
    return found != rowData.end() ? &found->second : nullptr;
}

int SxLayoutController::getSpaceAbove(const juce::Component* component) const
{
    auto* data = findData(component);
    return data != nullptr ? data->spaceAbove : 0;
}

int SxLayoutController::getSpaceBelow(const juce::Component* component) const
{
    auto* data = findData(component);
    return data != nullptr ? data->spaceBelow : 0;
}

bool SxLayoutController::keepsLayout(const juce::Component* component) const
{
    auto* data = findData(component);
    return data != nullptr && data->keepLayout;
}

//==== Row operations ===================================================================

void SxLayoutController::insertAt(size_t index, juce::Component* component, bool keep)
{
    if (component == nullptr)
        return;
    track(component);
    // A false keep leaves a flag set earlier in place. Repeats are not filtered either: to move a
    // listed row, call removeRow first.
    if (keep)
        dataFor(component).keepLayout = true;
    rows.insert(rows.begin() + (std::ptrdiff_t) std::min(index, rows.size()), component);
}

void SxLayoutController::appendRow(juce::Component* component)
{
    insertAt(rows.size(), component, false);
}

void SxLayoutController::addRow(juce::Component* component, bool keep)
{
    insertAt(rows.size(), component, keep);
}

void SxLayoutController::removeRow(juce::Component* component)
{
    eraseAll(rows, component);
}

void SxLayoutController::addFullWidthRow(juce::Component* component, bool keep)
{
    if (component == nullptr)
        return;
    component->setPositioner(nullptr);
    if (component->getHeight() == 0)
        component->setSize(getWidth(), 45);
    component->setSize(getWidth(), component->getHeight());
    addRow(component, keep);
}

void SxLayoutController::addPairRow(juce::Component* first, juce::Component* second, bool keep)
{
    if (first == nullptr || second == nullptr)
        return;
    auto* combined = new SxLayoutControllerCombinedComponent();
    // At a row width of 400 the first control spans 0 to 195 and the second 205 to 400. Both keep
    // their own height and the row takes the larger; 253 is just a starting width that placeRow
    // replaces.
    combined->setSize(253, std::max(first->getHeight(), second->getHeight()));
    combined->addAndMakeVisible(first);
    sxSetBounds(*first, "0, 0, left + (parent.width/2) - 5, top + " + juce::String(first->getHeight()));
    combined->addAndMakeVisible(second);
    sxSetBounds(*second, "(parent.width/2) + 5, 0, left + parent.width - left, top + " +
                             juce::String(second->getHeight()));
    // The holder is the row, not the two controls: spacing set on one of them has no effect on the
    // layout, and using one as the reference of an insert appends instead.
    addRow(combined, keep);
}

void SxLayoutController::addTripleRow(juce::Component* first, juce::Component* second, juce::Component* third,
                                      bool keep)
{
    if (first == nullptr || second == nullptr || third == nullptr)
        return;
    auto* combined = new SxLayoutControllerCombinedComponent();
    // The three stand 10 pixels down and 34 high: the row is never shorter
    // than that, or it would cut them off.
    combined->setSize(253, std::max({first->getHeight(), second->getHeight(), third->getHeight(), 10 + 34}));
    combined->addAndMakeVisible(first);
    // At a row width of 300 the three span 0 to 105, 105 to 200 and 200 to 300, each from 10 to 44
    // pixels down.
    sxSetBounds(*first, "0, 10, left + parent.width - (parent.width / 3 * 2) + 5, top + 34");
    combined->addAndMakeVisible(second);
    sxSetBounds(*second, "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34");
    combined->addAndMakeVisible(third);
    sxSetBounds(*third, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    addRow(combined, keep);
}

void SxLayoutController::insertRowAfter(juce::Component* component, juce::Component* reference, bool keep)
{
    auto found = std::find(rows.begin(), rows.end(), reference);
    insertAt(found == rows.end() ? rows.size() : (size_t) (found - rows.begin()) + 1, component, keep);
}

void SxLayoutController::insertRowBefore(juce::Component* component, juce::Component* reference, bool keep)
{
    auto found = std::find(rows.begin(), rows.end(), reference);
    insertAt(found == rows.end() ? rows.size() : (size_t) (found - rows.begin()), component, keep);
}

void SxLayoutController::insertRowAtTop(juce::Component* component, bool keep)
{
    insertAt(0, component, keep);
}

void SxLayoutController::clearRows()
{
    rows.clear();
    for (auto& [component, data] : rowData)
        data.spaceAbove = data.spaceBelow = 0;
}

void SxLayoutController::setSpaceAbove(juce::Component* component, int pixels)
{
    if (component != nullptr)
        dataFor(component).spaceAbove = pixels;
}

void SxLayoutController::setSpaceBelow(juce::Component* component, int pixels)
{
    if (component != nullptr)
        dataFor(component).spaceBelow = pixels;
}

juce::Component* SxLayoutController::findRowByName(const juce::String& name) const
{
    for (auto* row : rows)
        if (row->getName() == name)
            return row;
    return nullptr;
}

//==== Layout ==============================================================================

void SxLayoutController::placeRow(juce::Component& component, int y)
{
    if (keepsLayout(&component))
    {
        const juce::String stored = sxStoredBoundsExpression(component);
        if (stored.isNotEmpty())
        {
            // The kept row's own horizontal terms at the new y. Its stored text
            // stays what its owner gave, so the next layout starts from it again.
            const juce::String expression = keptExpressionAt(stored, y, component.getHeight());
            if (expression.isNotEmpty())
                sxApplyBounds(component, expression);
            else
                component.setTopLeftPosition(0, y);
            return;
        }
    }
    component.setPositioner(nullptr);
    if (component.getHeight() == 0)
        component.setSize(component.getWidth(), 45);
    sxApplyBounds(component, "0, " + juce::String(y) + ", left + parent.width, top + " +
                                 juce::String(component.getHeight()));
}

void SxLayoutController::layoutRows()
{
    removeAllChildren();
    totalHeight = 0;
    computeTotalHeight(true);

    int y = topOffset;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto* c = rows[i];
        const int rowStart = y;
        // This also sets the visible flag of a row that had it cleared, so after a layout it is
        // alpha 0 that keeps a row out of sight.
        addAndMakeVisible(c);
        y += getSpaceAbove(c);
        c->setTopLeftPosition(0, y);
        placeRow(*c, y);
        y += c->getHeight();
        // The last row adds neither gap nor space below: with offset 10, gap 10 and heights 30 and
        // 40, the rows start at 10 and 50 and the total is 90.
        if (i + 1 < rows.size())
            y += rowGap + getSpaceBelow(c);
        // A faded-out row takes no space: the next one starts where it did.
        if (c->getAlpha() == 0.0f)
            y = rowStart;
    }
    totalHeight = y;
}

void SxLayoutController::computeTotalHeight(bool skipHidden)
{
    int y = topOffset;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto* c = rows[i];
        // Goes by the request to hide, not by alpha, so the height already leaves the row out
        // before its fade has run.
        if (skipHidden && listHas(hiddenComponents, c))
            continue;
        y += getSpaceAbove(c);
        if (auto* column = dynamic_cast<SxLayoutComponent*>(c))
        {
            if (column->controller == nullptr || column->controller->rows.empty())
                y += c->getHeight();
            else
            {
                // Brings the nested column's total up to date before it is read, and resizes its
                // contents on the way, so this method does more than count. Deeper columns follow
                // by recursion.
                column->refreshHeight();
                y += column->controller->totalHeight;
            }
        }
        else if (auto* controller = dynamic_cast<SxLayoutController*>(c))
        {
            controller->computeTotalHeight(true);
            y += controller->totalHeight;
        }
        else
            y += c->getHeight();
        if (i + 1 < rows.size())
            y += getSpaceBelow(c) + rowGap;
    }
    totalHeight = y;
}

//==== Showing and hiding rows =================================================================

void SxLayoutController::setComponentVisible(juce::Component* component, bool show)
{
    if (component == nullptr)
        return;
    track(component);
    // Listed even when the component is hidden already and no request follows, since
    // computeTotalHeight leaves out what stands in this list.
    if (!show)
        hiddenComponents.push_back(component);
    if (sxShowsNow(*component) != show)
        pendingRequests.push_back(std::make_unique<SxLayoutVisibilityRequest>(SxLayoutVisibilityRequest{component, show}));
}

void SxLayoutController::clearPendingVisibility()
{
    pendingRequests.clear();
    hiddenComponents.clear();
}

void SxLayoutController::applyVisibilityChanges(int milliseconds, bool relayoutWhenNothingPending)
{
    // A call during a running sequence starts it over. Requests stay queued until the clear step,
    // so those of the interrupted run are taken up again with the new ones.
    for (int id : {relayoutOutTimer, fadeInTimer, relayoutInTimer, clearTimer})
        stopTimer(id);
    animationTime = milliseconds;
    // shortTime reads animationTime, so that is set first. Times under 300 are used whole, the
    // others lose 250: 200 gives 200, 300 gives 50, 500 gives 250.
    const int shortMs = shortTime();

    if (pendingRequests.empty())
    {
        if (relayoutWhenNothingPending)
            startTimer(relayoutInTimer, std::max(1, shortMs));
        return;
    }

    showing.clear();
    hiding.clear();
    for (auto& request : pendingRequests)
    {
        auto* c = request->component;
        // The state may have changed since the request was queued, so it is tested again. Alpha 0
        // lets a new row take its place unseen before it fades in.
        if (request->show && !sxShowsNow(*c))
        {
            showing.push_back(c);
            c->setAlpha(0.0f);
        }
        else if (!request->show && sxShowsNow(*c))
            hiding.push_back(c);
    }

    if (milliseconds <= 5)
    {
        for (auto& request : pendingRequests)
        {
            request->component->setAlpha(request->show ? 1.0f : 0.0f);
            if (request->show)
                request->component->setVisible(true);
        }
        // Alpha is settled before this, so the rows go straight to their places. The queue is not
        // cleared on this path, so a height counted next still leaves out the rows just hidden.
        relayoutAnimated(0, 9);
        return;
    }

    if (!hiding.empty())
        for (auto& request : pendingRequests)
            if (!request->show)
                animator.fadeOut(request->component, milliseconds);

    // Rows to be shown need room first, so the others move before the fade-in. If some are also
    // fading out, the move waits until 50 ms before that ends, 250 ms at 300. With nothing to show
    // it starts after 55 ms at 300.
    if (!showing.empty())
        startTimer(relayoutOutTimer, hiding.empty() ? 1 : std::max(1, milliseconds - 50));
    else
        startTimer(relayoutInTimer, shortMs + 5);
}

void SxLayoutController::timerCallback(int timerID)
{
    // These timers repeat by nature; stopping first makes each step run once.
    stopTimer(timerID);
    const int a = animationTime;
    const int shortMs = std::max(1, shortTime());
    switch (timerID)
    {
        case relayoutOutTimer:
            relayoutAnimated(a, 10);
            startTimer(fadeInTimer, shortMs);
            break;
        case fadeInTimer:
            for (auto& request : pendingRequests)
                if (request->show)
                {
                    if (a <= 0)
                    {
                        request->component->setAlpha(1.0f);
                        request->component->setVisible(true);
                    }
                    else
                        animator.fadeIn(request->component, a);
                }
            startTimer(clearTimer, shortMs);
            break;
        case relayoutInTimer:
            relayoutAnimated(a, 9);
            startTimer(clearTimer, shortMs);
            break;
        case clearTimer:
            clearPendingVisibility();
            break;
        default:
            break;
    }
}

void SxLayoutController::relayoutAnimated(int milliseconds, int easeType)
{
    totalHeight = 0;
    computeTotalHeight(true);
    int y = topOffset;
    for (auto* c : rows)
    {
        // Visibility may be changed on the controls inside a holder, not on the holder, so the
        // children decide. One child in hiding takes the whole row out of the flow unless another
        // is in showing.
        if (auto* combined = dynamic_cast<SxLayoutControllerCombinedComponent*>(c))
            if (!((combined->hasVisibleChild() && !combined->containsAnyOf(hiding)) ||
                  combined->containsAnyOf(showing)))
                continue;
        if (!((sxShowsNow(*c) && !listHas(hiding, c)) || listHas(showing, c)))
            continue;

        y += getSpaceAbove(c);
        juce::Rectangle<int> target;
        if (keepsLayout(c) && sxStoredBoundsExpression(*c).isNotEmpty())
            target = {c->getX(), y, c->getWidth(), c->getHeight()};
        else
        {
            c->setPositioner(nullptr);
            if (c->getHeight() == 0)
                c->setSize(c->getWidth(), 45);
            const int width = c->getParentComponent() != nullptr ? c->getParentComponent()->getWidth() : c->getWidth();
            target = {0, y, width, c->getHeight()};
        }

        // A row already in place is left alone unless the animator is still taking it somewhere
        // else. The slide aims at the row's present alpha, so a row waiting to fade in stays
        // unseen.
        if (milliseconds <= 5)
            c->setBounds(target);
        else if (target != c->getBounds() || animator.isAnimating(c))
            animator.animateComponent(c, target, c->getAlpha(), milliseconds, false, 0.5, 0.5, easeType);

        // Adds the gap after the last row too, unlike layoutRows: offset 10, gap 10 and heights 30
        // and 40 end at 100 here, at 90 there.
        y += c->getHeight() + getSpaceBelow(c) + rowGap;
    }
    totalHeight = y;
}
