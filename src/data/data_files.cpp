// Data files, the fatal report and the process end, on the platform layer.
#include "data/data_files.h"

#include "platform/files.h"
#include "platform/platform.h"

namespace game {

bool load_data_file(const char* name, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (platform::file_load(name, bytes, platform::file_area::game)) return true;
  bytes.clear();
  return false;
}

void report_fatal_text(const char* text) { platform::console_alert(text); }

void end_process(int status) { platform::process_exit(status); }

}  // namespace game
