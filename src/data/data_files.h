// The one place where the data model reaches the machine: reading data files, the fatal
// report and the end of the process.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

// Reads the whole data file `name` (a plain file name, looked up in the data directory
// whatever its case). False when it is missing or cannot be read; `bytes` is then empty.
bool load_data_file(const char* name, std::vector<std::uint8_t>& bytes);

// Shows the text of a fatal error where a person sees it: standard output, standard error,
// a log in the user directory, and a message window when the program ends.
void report_fatal_text(const char* text);

// Ends the process with the status after the platform's own teardown.
[[noreturn]] void end_process(int status);

}  // namespace game
