#pragma once

#include <vector>

#include "widgets/SxComponent.h"

class SxImageComponent;

// A centred row of page-indicator dots, one per page, the current one
// highlighted.
class SxCircleTabsComponent : public SxComponent
{
public:
    explicit SxCircleTabsComponent(int dotCount);

    // Highlights the dot at index (an index outside the dots highlights none).
    virtual void selectDot(int index);
    // Builds the holder and its dots; nothing while the component has no width.
    virtual void buildDots();
    // Replaces every dot with count new ones.
    virtual void setDotCount(int count);

    int dotCount;
    SxComponent* dotHolder = nullptr;
    std::vector<SxImageComponent*> dots;
};
