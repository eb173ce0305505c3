#include <gtest/gtest.h>

#include "extras/controls/SxColorPaletteFiles.h"
#include "foundation/SxAppServices.h"

TEST(SxColorPaletteFiles, TheStoreIsMadeInTheUsersDataFolder)
{
    auto folder = SxColorPaletteFiles::getPaletteFolder();
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(folder.getParentDirectory(), SxAppServices::getUserDataFolder());
}
