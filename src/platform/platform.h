// Entry of the platform layer: start-up, options and the orderly exit.
#pragma once

namespace platform {
}  // namespace platform
