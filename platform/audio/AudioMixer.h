#pragma once
// AudioMixer: mixes the playing AudioSources into the sound device. One per game, added to the Engine as a system
// and provided as a service before any scene loads; it must outlive the Engine.
//
// Back ends: with a device (settings.openDevice) open() starts SDL audio on the default driver and falls back to the
// dummy driver when no device opens (SDL_AUDIODRIVER=disk writes the output to a file). Headless runs leave
// openDevice off: nothing is opened, nothing is heard, and mix() can still be called directly (tests).
//
// Output: 32-bit float stereo, interleaved, at the device's rate (44,100 Hz asked); mono clips go to both channels,
// resampled linearly for the pitch and the clip's rate; the sum is clamped to [-1, 1].
//
// Threads: the main thread owns the sources; the audio thread (SDL's callback) calls mix(). They share only the
// voice table, guarded by one mutex: the main thread takes it once per frame (onFrameRender) to copy every source's
// clip, gain, pitch, loop and play/stop requests, and when a source comes or goes; mix() takes it for one buffer.
// Both hold it for microseconds. Clips are released on the main thread only: the audio thread never frees memory
// and never allocates. Everything but mix() is main thread only.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Result.h"

struct SDL_Thread;

namespace bl {

class AudioSource;
class AudioListener;

struct AudioMixerSettings {
  // False for headless runs: no device is opened.
  bool openDevice = true;
  int sampleRate = 44100;
  // Frames per device buffer: the latency (1024 at 44.1 kHz is 23 ms).
  int bufferFrames = 1024;
};

class AudioMixer : public EngineSystem {
 public:
  static constexpr int kChannels = 2;
  // Sources beyond this many registered at once are silent (logged once).
  static constexpr std::size_t kMaxVoices = 48;

  explicit AudioMixer(AudioMixerSettings settings = {});
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the device as the settings ask (a no-op without openDevice). When neither the default nor the dummy
  // driver opens, it returns the error and the game runs silent.
  Status open();
  // Opens the device as open() does, on a worker thread, and returns at once: the window and the first scene are
  // made meanwhile (a machine without a sound card spends a tenth of a second finding that out). The first frame
  // after it has opened starts the device; until then sources play to no device. finishOpening() waits for it and
  // reports the failure (also logged), as does close(). Main thread; a no-op when open or opening.
  void openInBackground();
  Status finishOpening();
  // Stops the device; safe to call twice. The destructor calls it.
  void close();
  bool deviceOpen() const { return device_ != 0; }
  // "" without a device.
  const std::string& driverName() const { return driver_; }
  int sampleRate() const { return sampleRate_; }

  // Scales everything, clamped to [0, 1].
  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  // Adds frames × kChannels samples of the playing voices to out, after zeroing it. Any thread; takes the lock.
  // No allocation.
  void mix(float* out, int frames);

  // Copies the sources to the voice table (after every hook of the frame has run).
  void onFrameRender(Engine& engine) override;

  // Registered sources (with or without a voice).
  std::size_t sourceCount() const { return sources_.size(); }

 private:
  friend class AudioSource;
  friend class AudioListener;

  struct Voice {
    std::shared_ptr<const AudioClip> clip;  // replaced on the main thread only
    std::uint32_t serial = 0;
    double cursor = 0.0;  // frames into the clip
    double step = 1.0;    // clip frames per output frame
    float gain = 0.0f;    // reached at the end of the last buffer
    float targetGain = 0.0f;
    bool loop = false;
    bool active = false;  // cleared by the audio thread at a clip's end
    bool used = false;    // a source owns this slot
  };

  void addSource(AudioSource& source);
  void removeSource(AudioSource& source);
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);
  float gainOf(const AudioSource& source, const AudioListener* listener) const;
  static void deviceCallback(void* mixer, std::uint8_t* stream, int bytes);

  // What opening the device gave: the device (0 when none opened), how SDL audio was started, the figures granted,
  // the default driver's error when the dummy one took over, and the error when none opened.
  struct Opened {
    std::uint32_t device = 0;
    bool subsystemStarted = false;
    bool startedDirectly = false;
    int sampleRate = 0;
    int bufferFrames = 0;
    std::string driver;
    std::string fallback;
    std::string error;
  };
  static Opened openDevice(const AudioMixerSettings& settings, void* mixer, bool viaSubsystem);
  // A background open: what it asks with, and what it gave once `done`.
  struct Opening {
    AudioMixerSettings settings;
    void* mixer = nullptr;
    Opened result;
    std::atomic<bool> done = false;
  };
  static int openOnThread(void* opening);
  Status apply(Opened opened);

  AudioMixerSettings settings_;
  int sampleRate_;
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  bool audioStartedDirectly_ = false;
  std::string driver_;
  std::unique_ptr<Opening> opening_;  // a background open not yet applied, and its thread
  SDL_Thread* openThread_ = nullptr;
  float masterVolume_ = 1.0f;
  bool warnedNoVoice_ = false;
  bool warnedNoListener_ = false;

  // Main thread.
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;

  // Shared with the audio thread.
  std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  float sharedMasterVolume_ = 1.0f;
};

}  // namespace bl
