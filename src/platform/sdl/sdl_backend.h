// The desktop backend on SDL2; this header holds no SDL type.
#pragma once

#include "platform/backend.h"

namespace platform {

const backend* sdl_backend();

}  // namespace platform
