// DosBeep: every beep is recorded for the automation; the tone itself is
// played through ALSA when the layer was built with it and a device opens.
// The device is "default", or the one KELVOR_SOUND_DEVICE names ("null" plays
// into nothing, which suits tests). Without a device, or while muted, DosBeep
// records and returns at once; a tone that plays holds the calling thread for
// its duration, as OS/2 does, but never longer than kLongestTone.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "os2/dos/dos_seams.h"

#ifdef KELVOR_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace {

constexpr ULONG kLowestFrequency = 37;
constexpr ULONG kHighestFrequency = 32767;
constexpr std::size_t kLogLimit = 4096;  // the oldest beeps go when nobody collects them

struct BeepLog {
  std::mutex lock;
  std::deque<os2::dos::RecordedBeep> beeps;
};

BeepLog& Log() {
  static BeepLog log;
  return log;
}

std::atomic<bool> soundMuted{false};

#ifdef KELVOR_HAVE_ALSA

constexpr unsigned kSampleRate = 22050;
constexpr ULONG kLongestTone = 5000;  // milliseconds

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class TonePlayer {
 public:
  ~TonePlayer() { CloseDevice(); }

  void Play(ULONG frequency, ULONG duration) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!OpenDevice()) return;
    std::size_t frames = static_cast<std::size_t>(kSampleRate) * std::min(duration, kLongestTone) / 1000;
    std::vector<short> chunk(1024);
    double step = 2.0 * M_PI * frequency / kSampleRate;
    std::size_t written = 0;
    while (written < frames) {
      std::size_t count = std::min(chunk.size(), frames - written);
      for (std::size_t i = 0; i < count; ++i)
        chunk[i] = static_cast<short>(8000.0 * std::sin(step * static_cast<double>(written + i)));
      snd_pcm_sframes_t put = snd_pcm_writei(pcm_, chunk.data(), count);
      if (put < 0) put = snd_pcm_recover(pcm_, static_cast<int>(put), 1);
      if (put < 0) break;
      written += static_cast<std::size_t>(put);
    }
    snd_pcm_drain(pcm_);
    snd_pcm_prepare(pcm_);
  }

 private:
  bool OpenDevice() {
    const char* chosen = std::getenv("KELVOR_SOUND_DEVICE");
    std::string name = chosen != nullptr && chosen[0] != '\0' ? chosen : "default";
    if (name == deviceName_) return pcm_ != nullptr;
    CloseDevice();
    deviceName_ = name;
    snd_lib_error_set_handler(IgnoreAlsaError);
    if (snd_pcm_open(&pcm_, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return false;
    }
    if (snd_pcm_nonblock(pcm_, 0) < 0 ||
        snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                           100000) < 0) {
      CloseDevice();
      return false;
    }
    return true;
  }

  void CloseDevice() {
    if (pcm_ != nullptr) snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }

  std::mutex lock_;
  snd_pcm_t* pcm_ = nullptr;
  std::string deviceName_;
};

void PlayTone(ULONG frequency, ULONG duration) {
  static TonePlayer player;
  player.Play(frequency, duration);
}

#else

void PlayTone(ULONG, ULONG) {}

#endif

}  // namespace

namespace os2::dos {

std::vector<RecordedBeep> TakeRecordedBeeps() {
  BeepLog& log = Log();
  std::lock_guard<std::mutex> guard(log.lock);
  std::vector<RecordedBeep> beeps(log.beeps.begin(), log.beeps.end());
  log.beeps.clear();
  return beeps;
}

void SetBeepSoundMuted(bool muted) { soundMuted.store(muted); }

}  // namespace os2::dos

APIRET APIENTRY DosBeep(ULONG freq, ULONG dur) {
  if (freq < kLowestFrequency || freq > kHighestFrequency) return ERROR_INVALID_FREQUENCY;
  {
    BeepLog& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    if (log.beeps.size() >= kLogLimit) log.beeps.pop_front();
    log.beeps.push_back({freq, dur});
  }
  if (!soundMuted.load() && dur > 0) PlayTone(freq, dur);
  return NO_ERROR;
}
