// Builders not written yet.
#include "pic.h"
namespace pictures {
void build_intro(const std::string&, const std::string&) {}
}  // namespace pictures
