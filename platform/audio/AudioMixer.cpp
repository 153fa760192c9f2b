// AudioMixer: the device, registration of sources and listeners, the per-frame copy, and the mix.

#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bl {

AudioMixer::AudioMixer(AudioMixerSettings settings) : settings_(settings), sampleRate_(settings.sampleRate) {
  BL_ASSERT(settings.sampleRate > 0 && settings.bufferFrames > 0 && settings.bufferFrames <= 32768,
            "the mixer needs a positive sample rate and a buffer of 1 to 32768 frames");
  sources_.reserve(kMaxVoices * 2);
}

AudioMixer::~AudioMixer() { close(); }

// ---- the device

namespace {

#if defined(__linux__)
// ALSA prints its own errors to stderr, half a dozen lines for a machine without a sound card, before SDL reports
// the one failure the fallback already says. Its messages go to the debug log instead. SDL loads libasound itself
// when it tries ALSA; the handler is set on that same library, loaded here only if it is installed.
extern "C" void alsaErrorToLog(const char* file, int line, const char* function, int error, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  log::debug("audio: ALSA: {} ({}:{} {}, error {})", text, file != nullptr ? file : "?", line,
             function != nullptr ? function : "?", error);
}

void quietenAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;  // no ALSA: nothing to quieten; the library stays loaded for SDL otherwise
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&alsaErrorToLog);
}
#else
void quietenAlsa() {}
#endif

}  // namespace

// Everything SDL does to open a device, on whichever thread asks: no member is touched, so that a background open
// races nothing the main thread reads. The device opens paused: its callback starts once apply() unpauses it.
AudioMixer::Opened AudioMixer::openDevice(const AudioMixerSettings& settings, void* mixer, bool viaSubsystem) {
  SDL_AudioSpec want{};
  want.freq = settings.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = static_cast<Uint16>(settings.bufferFrames);
  want.callback = &AudioMixer::deviceCallback;
  want.userdata = mixer;
  SDL_AudioSpec have{};

  Opened opened;
  std::string firstError;
  quietenAlsa();
  // Away from the main thread the subsystem's reference counts (shared with video) are left alone: the audio
  // library is started directly and stopped directly at close.
  const int started = viaSubsystem ? SDL_InitSubSystem(SDL_INIT_AUDIO) : SDL_AudioInit(nullptr);
  if (started == 0) {
    opened.subsystemStarted = viaSubsystem;
    opened.startedDirectly = !viaSubsystem;
    opened.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (opened.device == 0) firstError = SDL_GetError();
  } else {
    firstError = SDL_GetError();
  }
  if (opened.device == 0) {
    // No sound card (a server, a container): the dummy driver keeps the audio clock running without output.
    opened.fallback = firstError;
    if (opened.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioQuit();
    opened.subsystemStarted = false;
    opened.startedDirectly = false;
    if (SDL_AudioInit("dummy") == 0) {
      opened.startedDirectly = true;
      opened.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (opened.device == 0) {
      opened.error = "audio: no sound device (" + firstError + ") and the dummy driver failed (" + SDL_GetError() +
                     "); the game runs silent";
      if (opened.startedDirectly) SDL_AudioQuit();
      opened.startedDirectly = false;
      return opened;
    }
  }
  opened.sampleRate = have.freq;
  opened.bufferFrames = have.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  opened.driver = driver != nullptr ? driver : "";
  return opened;
}

Status AudioMixer::apply(Opened opened) {
  if (!opened.fallback.empty()) {
    log::warn("audio: no sound device ({}); the game runs silent on the dummy driver", opened.fallback);
  }
  if (!opened.error.empty()) return fail(std::move(opened.error));
  device_ = opened.device;
  subsystemStarted_ = opened.subsystemStarted;
  audioStartedDirectly_ = opened.startedDirectly;
  sampleRate_ = opened.sampleRate;
  driver_ = std::move(opened.driver);
  // The fallback has said its one line already.
  if (driver_ == "dummy") {
    log::debug("audio: driver \"{}\", {} Hz, {} frames per buffer", driver_, sampleRate_, opened.bufferFrames);
  } else {
    log::info("audio: driver \"{}\", {} Hz, {} frames per buffer", driver_, sampleRate_, opened.bufferFrames);
  }
  SDL_PauseAudioDevice(device_, 0);
  return {};
}

Status AudioMixer::open() {
  if (!settings_.openDevice || device_ != 0) return {};
  if (openThread_ != nullptr) return finishOpening();
  return apply(openDevice(settings_, this, true));
}

int AudioMixer::openOnThread(void* opening) {
  auto& o = *static_cast<Opening*>(opening);
  o.result = openDevice(o.settings, o.mixer, false);
  o.done.store(true, std::memory_order_release);
  return 0;
}

void AudioMixer::openInBackground() {
  if (!settings_.openDevice || device_ != 0 || opening_) return;
  // Nothing else in SDL is started yet: its clock is, here, so that the two threads do not both start it.
  (void)SDL_GetTicks64();
  opening_ = std::make_unique<Opening>();
  opening_->settings = settings_;
  opening_->mixer = this;
  // An SDL thread rather than a std::thread: SDL frees what it keeps per thread (its error text) when it ends.
  openThread_ = SDL_CreateThread(&AudioMixer::openOnThread, "audio open", opening_.get());
  if (openThread_ == nullptr) {
    opening_.reset();
    if (Status opened = open(); !opened) log::warn("sound is off: {}", opened.error());
  }
}

Status AudioMixer::finishOpening() {
  if (openThread_ == nullptr) return {};
  SDL_WaitThread(openThread_, nullptr);
  openThread_ = nullptr;
  Opened opened = std::move(opening_->result);
  opening_.reset();
  Status applied = apply(std::move(opened));
  if (!applied) log::warn("sound is off: {}", applied.error());
  return applied;
}

void AudioMixer::close() {
  (void)finishOpening();  // a failure is logged
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  } else if (audioStartedDirectly_) {
    SDL_AudioQuit();  // the dummy driver started without the subsystem
  }
  audioStartedDirectly_ = false;
  driver_.clear();
}

void AudioMixer::deviceCallback(void* mixer, std::uint8_t* stream, int bytes) {
  const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
  static_cast<AudioMixer*>(mixer)->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioMixer::setMasterVolume(float volume) {
  masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// ---- sources and listeners

void AudioMixer::addSource(AudioSource& source) {
  if (std::any_of(sources_.begin(), sources_.end(), [&](const Handle<AudioSource>& h) { return h.get() == &source; }))
    return;
  sources_.emplace_back(source);
  source.voice_ = -1;
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].used) continue;
    voices_[i] = Voice{};
    voices_[i].used = true;
    source.voice_ = static_cast<int>(i);
    return;
  }
  if (!warnedNoVoice_) {
    log::warn("audio: more than {} sources at once; \"{}\" is silent", kMaxVoices, source.gameObject().name());
    warnedNoVoice_ = true;
  }
}

void AudioMixer::removeSource(AudioSource& source) {
  std::erase_if(sources_, [&](const Handle<AudioSource>& h) { return !h.valid() || h.get() == &source; });
  if (source.voice_ < 0) return;
  std::shared_ptr<const AudioClip> released;
  {
    std::lock_guard lock(mutex_);
    released = std::move(voices_[static_cast<std::size_t>(source.voice_)].clip);
    voices_[static_cast<std::size_t>(source.voice_)] = Voice{};
  }
  source.voice_ = -1;
  // `released` goes here, on the main thread, outside the lock.
}

void AudioMixer::addListener(AudioListener& listener) {
  std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return !h.valid() || h.get() == &listener; });
  listeners_.emplace_back(listener);
}

void AudioMixer::removeListener(AudioListener& listener) {
  std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return !h.valid() || h.get() == &listener; });
}

float AudioMixer::gainOf(const AudioSource& source, const AudioListener* listener) const {
  if (listener == nullptr) return 0.0f;
  float gain = source.volume_;
  if (source.spatial) {
    const float distance = glm::distance(source.transform().position(), listener->transform().position());
    const float near = std::max(0.0f, source.minDistance);
    const float far = std::max(near, source.maxDistance);
    if (distance >= far) {
      gain = 0.0f;
    } else if (distance > near) {
      gain *= 1.0f - (distance - near) / (far - near);
    }
  }
  return gain;
}

// ---- the per-frame copy

void AudioMixer::onFrameRender(Engine& /*engine*/) {
  if (openThread_ != nullptr && opening_->done.load(std::memory_order_acquire)) {
    (void)finishOpening();  // a failure is logged
  }
  const AudioListener* listener = nullptr;
  for (auto it = listeners_.rbegin(); it != listeners_.rend() && listener == nullptr; ++it) listener = it->get();
  if (listener == nullptr && !warnedNoListener_) {
    const bool anyPlaying = std::any_of(sources_.begin(), sources_.end(),
                                        [](const Handle<AudioSource>& h) { return h.valid() && h->isPlaying(); });
    if (anyPlaying) {
      log::warn("audio: no enabled AudioListener in the scene; sound is muted");
      warnedNoListener_ = true;
    }
  }

  std::lock_guard lock(mutex_);
  sharedMasterVolume_ = masterVolume_;
  for (const Handle<AudioSource>& handle : sources_) {
    const AudioSource* source = handle.get();
    if (source == nullptr || source->voice_ < 0) continue;
    Voice& voice = voices_[static_cast<std::size_t>(source->voice_)];
    if (voice.clip != source->clip_) voice.clip = source->clip_;
    voice.loop = source->loop;
    voice.step =
        voice.clip != nullptr ? static_cast<double>(source->pitch_) * voice.clip->sampleRate() / sampleRate_ : 0.0;
    voice.targetGain = gainOf(*source, listener);
    if (voice.serial != source->serial_) {
      voice.serial = source->serial_;
      voice.cursor = 0.0;
      voice.active = source->wantPlaying_ && voice.clip != nullptr;
      voice.gain = voice.targetGain;
    }
  }
}

// ---- the mix (audio thread)

void AudioMixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  const std::size_t samples = static_cast<std::size_t>(frames) * kChannels;
  std::fill(out, out + samples, 0.0f);
  float master = 1.0f;
  {
    std::lock_guard lock(mutex_);
    master = sharedMasterVolume_;
    for (Voice& voice : voices_) {
      if (!voice.used || !voice.active || voice.clip == nullptr) continue;
      const std::vector<AudioClip::Sample>& clip = voice.clip->samples();
      const double length = static_cast<double>(clip.size());
      if (clip.empty()) {
        voice.active = false;
        continue;
      }
      double cursor = voice.cursor;
      const double step = voice.step;
      if (voice.gain == 0.0f && voice.targetGain == 0.0f) {
        // Silent, but time goes on.
        cursor += step * frames;
        if (cursor >= length) {
          if (voice.loop) {
            cursor = std::fmod(cursor, length);
          } else {
            voice.active = false;
          }
        }
        voice.cursor = cursor;
        continue;
      }
      float gain = voice.gain;
      const float gainStep = (voice.targetGain - voice.gain) / static_cast<float>(frames);
      for (int i = 0; i < frames; ++i) {
        if (cursor >= length) {
          if (!voice.loop) {
            voice.active = false;
            break;
          }
          while (cursor >= length) cursor -= length;
        }
        const std::size_t index = static_cast<std::size_t>(cursor);
        const float frac = static_cast<float>(cursor - static_cast<double>(index));
        const float a = static_cast<float>(clip[index]);
        const float b = index + 1 < clip.size() ? static_cast<float>(clip[index + 1])
                                                : (voice.loop ? static_cast<float>(clip[0]) : 0.0f);
        const float value = (a + (b - a) * frac) * (gain * AudioClip::kSampleScale);
        out[2 * i] += value;
        out[2 * i + 1] += value;
        gain += gainStep;
        cursor += step;
      }
      voice.cursor = cursor;
      voice.gain = voice.targetGain;
    }
  }
  for (std::size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

}  // namespace bl
