// The least sound service on the platform's voices: samples by name once sound is on, the tone.
#include "ui/sound.h"

#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"

namespace game {

namespace {
int playing = 0;  // handle of the sample started last
}  // namespace

void play_sound(const char* name) {
  if (!platform::sound_is_open()) return;
  std::vector<std::uint8_t> bytes;
  // Samples are found with the game's files or in the sounds directory.
  if (!platform::file_load(name, bytes) &&
      !platform::file_load(name, bytes, platform::file_area::sounds)) {
    return;
  }
  platform::sound_stop_sample(playing);
  playing = platform::sound_start_sample(bytes.data(), bytes.size(), name);
}

void beep() { platform::sound_beep(200, 100); }

}  // namespace game
