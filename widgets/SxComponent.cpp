#include "widgets/SxComponent.h"

namespace
{
const juce::Identifier boundsExpressionKey("SxBoundsExpression");

// Whether the term names an edge of another component ("parent.width",
// "sibling.right"), which only a component with a parent can resolve.
bool namesAnotherComponent(const juce::Expression& term)
{
    if (term.getType() == juce::Expression::operatorType && term.getSymbolOrFunction() == ".")
        return true;
    for (int i = 0; i < term.getNumInputs(); ++i)
        if (namesAnotherComponent(term.getInput(i)))
            return true;
    return false;
}

bool namesAnotherComponent(const juce::RelativeRectangle& rectangle)
{
    for (const auto* edge : {&rectangle.left, &rectangle.right, &rectangle.top, &rectangle.bottom})
        if (namesAnotherComponent(edge->getExpression()))
            return true;
    return false;
}

// Keeps a rectangle that names other components while its component has no
// parent, and applies it once the component has one. Applied earlier, the
// framework fails to resolve the names, reports an unknown symbol and sizes
// the component from zeros until it gets a parent.
class PendingBounds : public juce::Component::Positioner, private juce::ComponentListener
{
public:
    PendingBounds(juce::Component& component, const juce::RelativeRectangle& rectangle)
        : Positioner(component), rectangle(rectangle)
    {
        component.addComponentListener(this);
    }

    ~PendingBounds() override { getComponent().removeComponentListener(this); }

    void applyNewBounds(const juce::Rectangle<int>& bounds) override { getComponent().setBounds(bounds); }

private:
    void componentParentHierarchyChanged(juce::Component& component) override
    {
        // The framework's positioner replaces (deletes) this one.
        if (component.getParentComponent() != nullptr)
            rectangle.applyToComponent(component);
    }

    const juce::RelativeRectangle rectangle;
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
    const juce::RelativeRectangle rectangle(expression);
    if (component.getParentComponent() == nullptr && namesAnotherComponent(rectangle))
        component.setPositioner(new PendingBounds(component, rectangle));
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
