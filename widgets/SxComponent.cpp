#include "widgets/SxComponent.h"

namespace
{
const juce::Identifier boundsExpressionKey("SxBoundsExpression");
}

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
    juce::RelativeRectangle(expression).applyToComponent(component);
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
