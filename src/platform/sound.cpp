// Sound: one sample voice and one tone voice mixed into the backend's audio output.
#include "platform/internal.h"

namespace platform::core {

void sound_reset_all() {}
void sound_teardown() {}

}  // namespace platform::core
