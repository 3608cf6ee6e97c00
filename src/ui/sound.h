// Sound: the set-up file, one sample at a time, the speaker beep; registers the 40 Hz tick.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace game {

// Start-up: reads "hmiset.cfg", starts the sound output, and registers the 40 Hz tick in
// every case. Any failure leaves the game silent (no_sound 1, sound_on 0), without a message.
void sound_init();
// Reads the sound set-up file into digital_device_id and sound_hardware. 1 when the
// settings are complete and name a digital device, else 0.
int read_sound_config(const char* file);
// Starts the sound output for the device (-1: none). 0 on success, 1 on failure.
int sound_start_driver(std::int32_t device_id);
// Stops the sample and the sound output.
void sound_stop_driver();
// On every orderly way out: stops sound when it was available.
void sound_shutdown();
// Plays one sample, cutting off the one playing. The file is looked for in the game's data
// and then in the sounds directory, on every call; a sample found nowhere is skipped.
void play_sound(const char* name);
// The bytes of one sample file of the area; false when it cannot be read whole.
bool load_sample(const char* name, platform::file_area area, std::vector<std::uint8_t>& bytes);
// The speaker tone; it sounds whether or not samples are on. Every game use is 200 Hz for
// 100 ms.
void beep(int frequency = 200, int milliseconds = 100);
// The s key: flips sound_on when sound is available and says so in a message box.
void toggle_sound();
// The text toggle_sound shows, after flipping sound_on when sound is available.
const char* toggle_sound_text();

}  // namespace game
