#include "foundation/SxAppServices.h"
