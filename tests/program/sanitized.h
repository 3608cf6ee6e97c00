// WARGAME_SANITIZED is 1 in an address-sanitized build, where whole games run shorter.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WARGAME_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WARGAME_SANITIZED 1
#endif
#endif
