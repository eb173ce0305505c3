#include "extras/controls/SxColorPaletteFiles.h"

#include "foundation/SxAppServices.h"

namespace SxColorPaletteFiles
{
juce::File getPaletteFolder()
{
    auto folder = SxAppServices::getUserDataFolder().getChildFile("ColorPalettes");
    folder.createDirectory();
    return folder;
}
} // namespace SxColorPaletteFiles
