// The about box, the preferences panel and the maker's web pages.
#include "app/GenericAppComponent.h"

void GenericAppComponent::showAboutBox()
{
}

void GenericAppComponent::showPreferences()
{
}

void GenericAppComponent::openProductsPage()
{
}

void GenericAppComponent::openUrl(const juce::String&)
{
}

bool GenericAppComponent::handlePreferenceControl(juce::Component*)
{
    return false;
}
