// Start-up, options and the orderly exit.
#include "platform/platform.h"

namespace platform {
}  // namespace platform
