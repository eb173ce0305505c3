// The program deletes the layer prototypes in its shutdown step; the tests'
// documents register theirs lazily, so the process deletes them at its end,
// as the program does.
#include <gtest/gtest.h>

#include "layers/LayerRegistry.h"

namespace
{
class LayerRegistryEnvironment : public testing::Environment
{
public:
    void TearDown() override { destroyLayerRegistry(); }
};

[[maybe_unused]] testing::Environment* const layerRegistryEnvironment =
    testing::AddGlobalTestEnvironment(new LayerRegistryEnvironment);
} // namespace
