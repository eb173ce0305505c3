// Writes the generated interface pictures as "<name>.png" into a folder:
//   velumbra_make_interface_pictures OUTPUT_FOLDER [EXPECTED_LIST]
// (see PictureFolderWriter.h).
#include "resources/generator/tools/PictureFolderWriter.h"

int main(int argc, char** argv)
{
    return velumbra::resgen::writePictureFolder(velumbra::resgen::makeInterfacePictures(), "interface pictures", argc, argv);
}
