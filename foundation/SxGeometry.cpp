#include "foundation/SxGeometry.h"
