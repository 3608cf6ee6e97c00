// Sound: one 8-bit sample voice at 11,025 a second and a square-wave tone, mixed together.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int sample_rate = 11025;
bool sound_open(int device_id);
void sound_close();
bool sound_is_open();
int sound_start_sample(const std::uint8_t* data, std::size_t bytes, const char* label);
void sound_stop_sample(int handle);
bool sound_sample_playing(int handle);
void sound_beep(int frequency_hz, int ms);

}  // namespace platform
