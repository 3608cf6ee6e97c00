// The sound set-up file "hmiset.cfg" through the game's profile reader and its settings.
#include "fuzz_support.h"
#include "ui/profile.h"
#include "ui/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("hmiset.cfg", {data, size});
  game::read_sound_config("hmiset.cfg");
  // The reader's own services over the same text, with keys the file may hold or not.
  game::profile p;
  if (game::cfg_open(p, "hmiset.cfg")) {
    for (const char* section : {"DIGITAL", "MIDI", "", "["}) {
      if (!game::cfg_find_section(p, section)) continue;
      for (const char* key : {"DeviceID", "DevicePort", "DeviceDMA", "DeviceIRQ", "", "="}) {
        std::int32_t value = 0;
        if (!game::cfg_find_key(p, key)) continue;
        for (int i = 0; i < 8 && game::cfg_parse_number(p, value); ++i) {
        }
      }
    }
    game::cfg_close(p);
  }
  return 0;
}
