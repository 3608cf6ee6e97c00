// The desktop backend on SDL2: window, renderer, events, audio.
#include "platform/platform.h"

namespace platform {
}  // namespace platform
