#include "image/SxRgbaPixel.h"
