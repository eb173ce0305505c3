// Cropping the photo as first opened, from the top bar's crop button.
#include "app/GenericAppComponent.h"

void GenericAppComponent::openCropPanel()
{
}

bool GenericAppComponent::handleCropControl(juce::Component*)
{
    return false;
}
