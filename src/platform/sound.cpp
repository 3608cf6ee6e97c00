// Sound: the sample voice (copied, converted, resampled linearly) and the tone voice, mixed
// into the backend's output on its audio thread; the game side only touches it under the lock.
#include "platform/sound.h"

#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace platform {

namespace {

constexpr int tone_amplitude = 8192;  // one quarter of full scale

// Mixer state: shared with the audio thread.
struct voices {
  std::vector<std::int16_t> sample;
  double position = 0;  // in source samples
  bool sample_on = false;
  double tone_phase = 0;
  // Cycles per output frame: 441 Hz at 44,100 frames a second gives 0.01.
  double tone_step = 0;
  std::int64_t tone_frames = 0;
};

voices mix;
int out_rate = 44100;
int out_channels = 1;

// Game-side state.
bool device = false;      // an output device (headless: a simulated one)
bool samples_on = false;  // sound_open succeeded
int next_handle = 1;
int playing_handle = 0;
std::string playing_label;
// The end is worked out on the game's clock, so the game side need not read the mixer's own state.
std::int64_t playing_end_us = 0;

void lock() {
  const backend* b = core::active();
  if (b && b->audio_lock) b->audio_lock();
}
void unlock() {
  const backend* b = core::active();
  if (b && b->audio_unlock) b->audio_unlock();
}

void fill_from_thread(std::int16_t* out, int frames, int channels) {
  core::mixer_fill(out, frames, channels);
}

// Kinds: 1 a sample starts, 2 it is stopped or replaced, 3 it has run its length, 4 a tone.
void log_event(int kind, const char* label, int a, int b) {
  if (core::headless_active()) core::headless_log_audio(kind, label, a, b);
}

// Harmless when nothing plays. It clears only the game's record; silencing the voice under the
// lock is the caller's part.
void end_playing(int kind) {
  if (!playing_handle) return;
  log_event(kind, playing_label.c_str(), playing_handle, 0);
  playing_handle = 0;
}

}  // namespace

namespace core {

void mixer_configure(int rate_hz, int channels) {
  out_rate = rate_hz > 0 ? rate_hz : 44100;
  out_channels = channels == 2 ? 2 : 1;
}

// Takes no lock itself. At 44,100 output the step is 11025 / 44100 = 0.25, so one source sample
// spans four frames.
void mixer_fill(std::int16_t* out, int frames, int channels) {
  const double step = static_cast<double>(sample_rate) / out_rate;
  const double tone_step = mix.tone_step;
  for (int f = 0; f < frames; ++f) {
    int v = 0;
    if (mix.sample_on) {
      auto i = static_cast<std::size_t>(mix.position);
      if (i >= mix.sample.size()) {
        mix.sample_on = false;
      } else {
        double frac = mix.position - static_cast<double>(i);
        int a = mix.sample[i];
        // Beyond the last sample the interpolation runs towards 0, which also avoids a read past
        // the end.
        int b = i + 1 < mix.sample.size() ? mix.sample[i + 1] : 0;
        // With a = 1000, b = 2000 and frac = 0.25 this adds 1250.
        v += static_cast<int>(a + (b - a) * frac);
        mix.position += step;
      }
    }
    if (mix.tone_frames > 0) {
      v += mix.tone_phase < 0.5 ? tone_amplitude : -tone_amplitude;
      mix.tone_phase += tone_step;
      if (mix.tone_phase >= 1.0) mix.tone_phase -= 1.0;
      --mix.tone_frames;
    }
    // Both voices at once can leave the 16-bit range: 32512 + 8192 = 40704 becomes 32767.
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    for (int c = 0; c < channels; ++c) out[f * channels + c] = static_cast<std::int16_t>(v);
  }
}

void sound_reset_all() {
  mix = voices{};
  next_handle = 1;  // a run's handles depend on nothing before it
  samples_on = false;
  playing_handle = 0;
  device = false;
  mixer_configure(44100, 1);
  // No audio thread is started in a headless run.
  if (headless_active()) {
    device = true;  // simulated; headless_set_audio_present decides
    return;
  }
  const backend* b = active();
  if (platform_settings().mute || !b || !b->audio_start) return;
  int rate = 44100, channels = 1;
  if (b->audio_start(&rate, &channels, fill_from_thread)) {
    mixer_configure(rate, channels);
    device = true;
  }
}

void sound_teardown() {
  const backend* b = active();
  // The device stops before the mixer state is replaced below, because its callback reads that
  // state.
  if (device && !headless_active() && b && b->audio_stop) b->audio_stop();
  device = false;
  samples_on = false;
  playing_handle = 0;
  mix = voices{};
}

void sound_service(std::int64_t now) {
  if (playing_handle && now >= playing_end_us) end_playing(3);
}

}  // namespace core

namespace {
bool device_present() {
  return device && (!core::headless_active() || core::headless_audio_present());
}
}  // namespace

bool sound_open(int device_id) {
  (void)device_id;  // any number names the host's default output
  samples_on = device_present();
  return samples_on;
}

void sound_close() {
  // Only the sample voice is silenced; a tone under way keeps its remaining frames.
  lock();
  mix.sample_on = false;
  mix.sample.clear();
  unlock();
  end_playing(2);
  samples_on = false;
}

bool sound_is_open() { return samples_on; }

int sound_start_sample(const std::uint8_t* data, std::size_t bytes, const char* label) {
  if (!samples_on || !data) return 0;
  std::vector<std::int16_t> converted(bytes);
  // Unsigned bytes centred on 128 become signed: 0 gives -32768, 128 gives 0, 255 gives 32512.
  // This runs before the lock is taken, to keep the audio thread's wait short.
  for (std::size_t i = 0; i < bytes; ++i)
    converted[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
  // The old handle is ended first, so its event is logged before the new start.
  end_playing(2);
  lock();
  mix.sample = std::move(converted);
  mix.position = 0;
  mix.sample_on = true;
  unlock();
  int handle = next_handle++;
  playing_handle = handle;
  playing_label = label ? label : "";
  // 11,025 bytes last 1,000,000 microseconds.
  playing_end_us = core::now_us() + static_cast<std::int64_t>(bytes) * 1000000 / sample_rate;
  log_event(1, playing_label.c_str(), handle, static_cast<int>(bytes));
  return handle;
}

void sound_stop_sample(int handle) {
  // A handle from an earlier sample is ignored, so it cannot stop the sample that replaced it.
  if (handle <= 0 || handle != playing_handle) return;
  lock();
  mix.sample_on = false;
  unlock();
  end_playing(2);
}

bool sound_sample_playing(int handle) {
  // Brings the record up to date first, so a sample whose time is over reports false even between
  // service points.
  core::sound_service(core::now_us());
  return handle > 0 && handle == playing_handle;
}

void sound_beep(int frequency_hz, int ms) {
  if (device_present() && frequency_hz > 0 && ms > 0) {
    lock();
    mix.tone_phase = 0;
    mix.tone_step = static_cast<double>(frequency_hz) / out_rate;
    // 100 ms at 44,100 frames a second is 4410 frames.
    mix.tone_frames = static_cast<std::int64_t>(ms) * out_rate / 1000;
    unlock();
    log_event(4, "", frequency_hz, ms);
  }
  // The wait happens with or without a device, so the game's timing does not depend on sound.
  clock_wait_ms(ms);
}

}  // namespace platform
