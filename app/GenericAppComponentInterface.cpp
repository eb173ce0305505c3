// The main component's own interface: top bar, tool bar, control panel and
// the places the preset browser and the layers panel fill.
#include "app/GenericAppComponent.h"

void GenericAppComponent::buildUserInterface()
{
}

void GenericAppComponent::setTooltips()
{
}

void GenericAppComponent::enableControls()
{
}

void GenericAppComponent::disableControls()
{
}

void GenericAppComponent::showOriginal(bool)
{
}

void GenericAppComponent::toggleSidePanels()
{
}

void GenericAppComponent::selectAll()
{
}
