#pragma once
// The stb_image file loader; Nyra_stb_image and load_image_from_file are
// declared in NyraUtil_image.h.
#include "NyraUtil_image.h"
