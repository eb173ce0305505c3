#include "widgets/SxComponent.h"

namespace
{
const juce::Identifier boundsExpressionKey("SxBoundsExpression");

// Collects the components a term names ("parent" of "parent.width",
// "caption" of "caption.right"); only a component with a parent can resolve
// them.
void collectNamedComponents(const juce::Expression& term, juce::StringArray& names)
{
    if (term.getType() == juce::Expression::operatorType && term.getSymbolOrFunction() == "." &&
        term.getNumInputs() > 0 && term.getInput(0).getType() == juce::Expression::symbolType)
        names.addIfNotAlreadyThere(term.getInput(0).getSymbolOrFunction());
    for (int i = 0; i < term.getNumInputs(); ++i)
        collectNamedComponents(term.getInput(i), names);
}

juce::StringArray namedComponents(const juce::RelativeRectangle& rectangle)
{
    juce::StringArray names;
    for (const auto* edge : {&rectangle.left, &rectangle.right, &rectangle.top, &rectangle.bottom})
        collectNamedComponents(edge->getExpression(), names);
    return names;
}

// Places a component by a rectangle that follows its parent and siblings, as
// the framework's own positioner does, except that it resolves the rectangle
// only while every component it names is there: the framework's positioner
// also resolves it before the component has a parent and after it lost one,
// reports an unknown symbol each time and sizes the component from zeros.
// Moved to another parent, it starts again from the new one.
class RelativeBounds final : public juce::RelativeCoordinatePositionerBase
{
public:
    // Gives the component a positioner of this kind and places it (at once, or
    // as soon as what the rectangle names is there).
    static void install(juce::Component& component, const juce::RelativeRectangle& rectangle)
    {
        auto* positioner = new RelativeBounds(component, rectangle);
        component.setPositioner(positioner);
        positioner->apply();
    }

    bool isUsing(const juce::RelativeRectangle& other) const { return rectangle == other; }

private:
    RelativeBounds(juce::Component& component, const juce::RelativeRectangle& rectangle)
        : RelativeCoordinatePositionerBase(component), rectangle(rectangle), names(namedComponents(rectangle)),
          parent(component.getParentComponent())
    {
    }

    bool namedComponentsAreThere() const
    {
        const auto* owner = getComponent().getParentComponent();
        for (const auto& name : names)
            if (owner == nullptr || (name != juce::RelativeCoordinate::Strings::parent && owner->findChildWithID(name) == nullptr))
                return false;
        return true;
    }

    bool registerCoordinates() override
    {
        bool ok = addCoordinate(rectangle.left);
        ok = addCoordinate(rectangle.right) && ok;
        ok = addCoordinate(rectangle.top) && ok;
        ok = addCoordinate(rectangle.bottom) && ok;
        return ok && namedComponentsAreThere();
    }

    void applyToComponentBounds() override
    {
        if (!namedComponentsAreThere())
            return;
        auto& component = getComponent();
        for (int i = 32; --i >= 0;)
        {
            ComponentScope scope(component);
            const auto bounds = rectangle.resolve(&scope).getSmallestIntegerContainer();
            if (bounds == component.getBounds())
                return;
            component.setBounds(bounds);
        }
        jassertfalse; // the rectangle refers to itself
    }

    void applyNewBounds(const juce::Rectangle<int>& bounds) override
    {
        auto& component = getComponent();
        if (bounds == component.getBounds())
            return;
        if (!namedComponentsAreThere())
        {
            component.setBounds(bounds);
            return;
        }
        ComponentScope scope(component);
        rectangle.moveToAbsolute(bounds.toFloat(), &scope);
        applyToComponentBounds();
    }

    void componentParentHierarchyChanged(juce::Component& changed) override
    {
        auto& component = getComponent();
        if (&changed == &component && component.getParentComponent() != nullptr &&
            component.getParentComponent() != parent)
        {
            // A new parent: a fresh positioner listens to it (this one is deleted).
            install(component, rectangle);
            return;
        }
        RelativeCoordinatePositionerBase::componentParentHierarchyChanged(changed);
    }

    juce::RelativeRectangle rectangle;
    const juce::StringArray names;
    const juce::Component* const parent;
};
} // namespace

bool sxDismiss(juce::Component* component)
{
    if (auto* dismissable = dynamic_cast<SxDismissable*>(component))
    {
        dismissable->dismiss();
        return true;
    }
    return false;
}

void sxSetBounds(juce::Component& component, const juce::String& expression)
{
    component.getProperties().set(boundsExpressionKey, expression);
    sxApplyBounds(component, expression);
}

void sxApplyBounds(juce::Component& component, const juce::String& expression)
{
    const juce::RelativeRectangle rectangle(expression);
    if (rectangle.isDynamic())
    {
        // As the framework does: the same rectangle again changes nothing.
        if (auto* current = dynamic_cast<RelativeBounds*>(component.getPositioner()))
            if (current->isUsing(rectangle))
                return;
        RelativeBounds::install(component, rectangle);
    }
    else
        rectangle.applyToComponent(component);
}

juce::String sxStoredBoundsExpression(const juce::Component& component)
{
    return component.getProperties()[boundsExpressionKey].toString();
}

void sxDeleteChildrenLastFirst(juce::Component& component)
{
    for (int i = component.getNumChildComponents(); --i >= 0;)
        delete component.getChildComponent(i);
}

SxComponent::SxComponent(const juce::String& name) : juce::Component(name) {}

SxComponent::~SxComponent()
{
    sxDeleteChildrenLastFirst(*this);
}

void SxComponent::dismiss()
{
    if (modelInputCallback != nullptr)
        modelInputCallback->componentDismissed(this);
}
