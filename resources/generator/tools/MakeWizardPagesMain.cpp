// Writes the tips wizard's pages as "<name>.png" into a folder:
//   velumbra_make_wizard_pages OUTPUT_FOLDER [EXPECTED_LIST]
// (see PictureFolderWriter.h).
#include "resources/generator/tools/PictureFolderWriter.h"

int main(int argc, char** argv)
{
    return velumbra::resgen::writePictureFolder(velumbra::resgen::makeWizardPages(), "wizard pages", argc, argv);
}
