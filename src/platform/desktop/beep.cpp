#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/host.h"

namespace {

// The tone of the PC speaker's bell (its timer divided down to about 896 Hz).
constexpr int Rate = 22050;
constexpr int Frequency = 896;
constexpr int DurationMs = 120;
constexpr std::int16_t Loudness = 6000;

SDL_AudioDeviceID device = 0;
bool tried = false;

// The sound libraries tell stderr why a device they look for is not there (ALSA's
// "cannot find card '0'"); without one the bell is silent, and the terminal that
// started the program is spared their lines while the device is looked for.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::fflush(stderr);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

bool OpenDevice() {
  tried = true;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = Rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

}  // namespace

void SoundBeep() {
  if (device == 0 && (tried || !OpenDevice())) return;
  // One tone at a time, as from the speaker: a bell while one still sounds adds none.
  if (SDL_GetQueuedAudioSize(device) > 0) return;
  std::vector<std::int16_t> wave(Rate * DurationMs / 1000);
  for (std::size_t i = 0; i < wave.size(); ++i)
    wave[i] = (i * 2 * Frequency / Rate) % 2 ? static_cast<std::int16_t>(-Loudness) : Loudness;
  SDL_QueueAudio(device, wave.data(), static_cast<Uint32>(wave.size() * sizeof wave[0]));
}

void CloseBeep() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = 0;
  tried = false;
}
