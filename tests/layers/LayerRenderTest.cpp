#include <gtest/gtest.h>

#include "StubLayers.h"

TEST(LayerRender, Placeholder)
{
    StackFixture stack;
    auto* effect = stack.add<StubEffect>();
    SxImageRgbaBytes* top = stack.manager.render(nullptr, false, false);
    EXPECT_EQ(top, effect->getOutputImage());
}
