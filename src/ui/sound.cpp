// Sound: the set-up file, one sample at a time, the speaker beep; registers the 40 Hz tick.
#include "ui/sound.h"

#include "platform/sound.h"
#include "platform/timer.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/profile.h"
#include "ui/state.h"

namespace game {

namespace {

// DeviceID values above this (read as unsigned, so also -1) name no digital device.
constexpr std::uint32_t device_id_max = 999999999;

// The bytes of the sample now playing; kept until the next sample replaces it.
std::vector<std::uint8_t> current_sample;

}  // namespace

int read_sound_config(const char* file) {
  digital_device_id = 0;
  sound_hardware = {0, 0, 0};
  profile p;
  if (!cfg_open(p, file)) return 0;
  bool ok = cfg_find_section(p, "DIGITAL") && cfg_get_number(p, "DeviceID", digital_device_id) &&
            static_cast<std::uint32_t>(digital_device_id) <= device_id_max;
  ok = ok && cfg_get_number(p, "DevicePort", sound_hardware.port) &&
       cfg_get_number(p, "DeviceDMA", sound_hardware.dma) &&
       cfg_get_number(p, "DeviceIRQ", sound_hardware.irq);
  // The music device is read only to check the file is whole; nothing uses it.
  std::int32_t midi_id = 0;
  std::int32_t midi_port = 0;
  ok = ok && cfg_find_section(p, "MIDI") && cfg_get_number(p, "DeviceID", midi_id) &&
       cfg_get_number(p, "DevicePort", midi_port);
  cfg_close(p);
  return ok ? 1 : 0;
}

int sound_start_driver(std::int32_t device_id) {
  if (device_id == -1) return 0;
  return platform::sound_open(device_id) ? 0 : 1;
}

void sound_stop_driver() {
  if (sample_handle != 0) platform::sound_stop_sample(sample_handle);
  sample_handle = 0;
  current_sample.clear();
  platform::sound_close();
}

void sound_init() {
  sound_on = 1;
  no_sound = 0;
  if (read_sound_config("hmiset.cfg") == 0) {
    no_sound = 1;
    sound_on = 0;
  }
  if (sound_start_driver(digital_device_id) != 0) {
    no_sound = 1;
    sound_on = 0;
  }
  // The tick drives every wait and animation, with or without sound.
  platform::timer_add(40, timer_tick);
}

void sound_shutdown() {
  if (no_sound == 0) sound_stop_driver();
}

bool load_sample(const char* name, platform::file_area area, std::vector<std::uint8_t>& bytes) {
  return platform::file_load(name, bytes, area) && !bytes.empty();
}

void play_sound(const char* name) {
  if (sound_on == 0) return;
  if (sample_handle != 0) {
    platform::sound_stop_sample(sample_handle);
    sample_handle = 0;
  }
  current_sample.clear();
  if (!load_sample(name, platform::file_area::game, current_sample) &&
      !load_sample(name, platform::file_area::sounds, current_sample)) {
    return;
  }
  sample_handle = platform::sound_start_sample(current_sample.data(), current_sample.size(), name);
}

void beep(int frequency, int milliseconds) { platform::sound_beep(frequency, milliseconds); }

const char* toggle_sound_text() {
  // The set-up file is the one place a player can mend; --mute silences the game on purpose.
  if (no_sound != 0) return "No sound is available; check hmiset.cfg, and start without --mute";
  sound_on = sound_on != 0 ? 0 : 1;
  return sound_on != 0 ? "Sound On" : "Sound Off";
}

void toggle_sound() { show_message(toggle_sound_text()); }

}  // namespace game
