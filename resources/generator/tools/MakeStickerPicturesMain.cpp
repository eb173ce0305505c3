// Writes the generated sticker pictures as "<name>.png" into a folder:
//   velumbra_make_sticker_pictures OUTPUT_FOLDER [EXPECTED_LIST]
// (see PictureFolderWriter.h).
#include "resources/generator/tools/PictureFolderWriter.h"

int main(int argc, char** argv)
{
    return velumbra::resgen::writePictureFolder(velumbra::resgen::makeStickerPictures(), "sticker pictures", argc, argv);
}
