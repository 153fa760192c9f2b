// ClipLibrary: one recipe per clip, then the library. Frequencies in Hz, times in seconds. Loops use whole numbers of
// cycles over their length and Buffer::add's wrap-around, so they have no seam.

#include "platform/audio/ClipLibrary.h"

#include <chrono>
#include <string>

#include "platform/audio/internal/Synth.h"
#include "platform/core/Log.h"

namespace bl {

namespace {

using synth::attackDecay;
using synth::Buffer;
using synth::Noise;
using synth::OnePole;
using synth::SineTable;

// Seconds an attack-decay envelope stays audible (above -60 dB).
double audibleFor(double attack, double decay) { return attack + 6.9 * decay; }

// Gate envelope: attack, hold until length, then an exponential release.
float noteEnvelope(double t, double length, double attack, double release) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  if (t < length) return 1.0f;
  return static_cast<float>(std::exp(-(t - length) / release));
}

float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

void fadeOut(Buffer& b, double seconds) {
  const std::size_t n = std::min(b.size(), static_cast<std::size_t>(seconds * b.rate()));
  for (std::size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// A tone with a few harmonics, starting at `start` seconds, shaped by env(t since start), for `length` seconds.
template <class Env>
void addTone(Buffer& b, const SineTable& sine, double start, double length, float hz, const float* harmonics,
             int harmonicCount, float level, Env env) {
  const std::size_t first = b.indexAt(start);
  const std::size_t count = static_cast<std::size_t>(length * b.rate());
  for (std::size_t j = 0; j < count; ++j) {
    const double t = static_cast<double>(j) / b.rate();
    float x = 0.0f;
    for (int k = 0; k < harmonicCount; ++k) x += harmonics[k] * sine((k + 1) * hz * t);
    b.add(first + j, x * level * env(t));
  }
}

std::vector<float> engineLoop(const SineTable& sine, int rate) {
  Buffer b(1.0, rate);
  constexpr float kFiringHz = 40.0f;
  const float harmonics[] = {1.0f, 0.7f, 0.5f, 0.45f, 0.3f, 0.2f, 0.15f, 0.1f};
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = b.timeAt(i);
    float x = 0.0f;
    for (int k = 0; k < 8; ++k) x += harmonics[k] * sine((k + 1) * kFiringHz * t + 0.13 * k);
    const float throb = 0.75f + 0.25f * sine(10.0 * t);
    b[i] = x * throb;
  }
  Noise noise(11);
  synth::addLoopedNoise(b, noise, 60.0f, 400.0f, 1.2f);
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> buttonClick(const SineTable& sine, int rate) {
  Buffer b(0.05, rate);
  Noise noise(21);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = b.timeAt(i);
    b[i] = (0.5f * noise.next() + sine(2000.0 * t)) * attackDecay(t, 0.0005, 0.004) +
           0.5f * sine(1200.0 * t) * attackDecay(t, 0.0005, 0.012);
  }
  fadeOut(b, 0.005);
  b.normalise(0.7f);
  return b.take();
}

std::vector<float> coinTick(const SineTable& sine, int rate) {
  Buffer b(0.18, rate);
  const float bell[] = {1.0f, 0.2f};
  addTone(b, sine, 0.0, 0.18, 1976.0f, bell, 2, 0.8f, [](double t) { return attackDecay(t, 0.001, 0.03); });
  addTone(b, sine, 0.05, 0.13, 2637.0f, bell, 2, 1.0f, [](double t) { return attackDecay(t, 0.001, 0.04); });
  fadeOut(b, 0.01);
  b.normalise(0.6f);
  return b.take();
}

std::vector<float> levelComplete(const SineTable& sine, int rate) {
  Buffer b(1.4, rate);
  const float bright[] = {1.0f, 0.35f, 0.15f};
  const float notes[] = {523.25f, 659.25f, 783.99f};
  for (int n = 0; n < 3; ++n) {
    addTone(b, sine, 0.11 * n, audibleFor(0.004, 0.18), notes[n], bright, 3, 0.8f,
            [](double t) { return attackDecay(t, 0.004, 0.18); });
  }
  auto last = [](double t) { return attackDecay(t, 0.004, 0.45); };
  addTone(b, sine, 0.33, 1.07, 1046.5f, bright, 3, 1.0f, last);
  addTone(b, sine, 0.33, 1.07, 659.25f, bright, 2, 0.35f, last);
  addTone(b, sine, 0.33, 1.07, 783.99f, bright, 2, 0.35f, last);
  fadeOut(b, 0.1);
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> levelFail(const SineTable& sine, int rate) {
  Buffer b(1.7, rate);
  const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
  const double lengths[] = {0.25, 0.25, 0.25, 0.6};
  for (int n = 0; n < 4; ++n) {
    const double start = 0.3 * n;
    const std::size_t first = b.indexAt(start);
    const std::size_t count = static_cast<std::size_t>((lengths[n] + 0.4) * rate);
    double phase = 0.0;
    for (std::size_t j = 0; j < count && first + j < b.size(); ++j) {
      const double t = static_cast<double>(j) / rate;
      // The last note wobbles, like a sad trombone.
      const double vibrato = n == 3 ? 1.0 + 0.015 * sine(5.0 * t) : 1.0;
      phase += notes[n] * vibrato / rate;
      float x = 0.0f;
      for (int k = 1; k <= 6; ++k) x += sine(k * phase) / static_cast<float>(k);
      b[first + j] += x * noteEnvelope(t, lengths[n], 0.03, 0.08);
    }
  }
  fadeOut(b, 0.05);
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> warningBeep(const SineTable& sine, int rate) {
  Buffer b(0.3, rate);
  const float tone[] = {1.0f, 0.0f, 0.12f};
  addTone(b, sine, 0.0, 0.3, ClipLibrary::kWarningBeepHz, tone, 3, 1.0f,
          [](double t) { return noteEnvelope(t, 0.25, 0.005, 0.008); });
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> airBrake(const SineTable& sine, int rate) {
  Buffer b(0.8, rate);
  Noise noise(31);
  OnePole high(1500.0f, rate);
  OnePole low(7000.0f, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = b.timeAt(i);
    const float hiss = low.lowpass(high.highpass(noise.next())) * attackDecay(t, 0.008, 0.28);
    const float thunk = 0.5f * sine(90.0 * t) * attackDecay(t, 0.002, 0.03);
    b[i] = hiss + thunk;
  }
  fadeOut(b, 0.05);
  b.normalise(0.7f);
  return b.take();
}

std::vector<float> indicatorTick(const SineTable& sine, int rate) {
  Buffer b(0.8, rate);
  Noise noise(41);
  struct Click {
    double at;
    float hz;
  };
  for (const Click c : {Click{0.0, 2400.0f}, Click{0.4, 1700.0f}}) {
    const std::size_t first = b.indexAt(c.at);
    const std::size_t count = static_cast<std::size_t>(audibleFor(0.0003, 0.005) * rate);
    for (std::size_t j = 0; j < count; ++j) {
      const double t = static_cast<double>(j) / rate;
      const float body = (sine(c.hz * t) + 0.6f * sine(c.hz * 1.55 * t)) * attackDecay(t, 0.0003, 0.005);
      b.add(first + j, body + 0.3f * noise.next() * attackDecay(t, 0.0002, 0.0015));
    }
  }
  b.normalise(0.6f);
  return b.take();
}

std::vector<float> siren(const SineTable& sine, int rate) {
  Buffer b(2.0, rate);
  const double pi = std::numbers::pi;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = b.timeAt(i);
    // Instantaneous frequency 800 + 300 sin(πt): the phase is its integral, 1600 whole cycles over the loop.
    const double phase = 800.0 * t - (300.0 / pi) * std::cos(pi * t);
    b[i] = sine(phase) + 0.5f * sine(2.0 * phase) + 0.25f * sine(3.0 * phase);
  }
  b.normalise(0.7f);
  return b.take();
}

std::vector<float> rainLoop(const SineTable& sine, int rate) {
  Buffer b(2.0, rate);
  Noise noise(51);
  synth::addLoopedNoise(b, noise, 400.0f, 6000.0f, 1.0f);
  const std::size_t dropLength = static_cast<std::size_t>(0.012 * rate);
  for (int d = 0; d < 80; ++d) {
    const std::size_t first = static_cast<std::size_t>(noise.unit() * b.size());
    const float hz = 2000.0f + 3000.0f * noise.unit();
    const float level = 0.1f + 0.3f * noise.unit();
    for (std::size_t j = 0; j < dropLength; ++j) {
      const double t = static_cast<double>(j) / rate;
      b.add(first + j, level * sine(hz * t) * attackDecay(t, 0.0003, 0.003));
    }
  }
  b.normalise(0.5f);
  return b.take();
}

std::vector<float> explosion(const SineTable& sine, int rate) {
  Buffer b(1.8, rate);
  Noise noise(61);
  OnePole low(3000.0f, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = b.timeAt(i);
    if (i % 64 == 0) low.setCutoff(static_cast<float>(150.0 + 3000.0 * std::exp(-t / 0.25)), rate);
    const float rumble = low.lowpass(noise.next()) * attackDecay(t, 0.004, 0.45);
    // Thump sweeping from 95 down to 35 Hz: the phase is the integral of 35 + 60 e^(-t/0.15).
    const double phase = 35.0 * t + 60.0 * 0.15 * (1.0 - std::exp(-t / 0.15));
    const float thump = sine(phase) * attackDecay(t, 0.002, 0.3);
    b[i] = std::tanh(1.5f * (2.0f * rumble + thump));
  }
  fadeOut(b, 0.1);
  b.normalise(0.9f);
  return b.take();
}

std::vector<float> splash(const SineTable& sine, int rate) {
  Buffer b(1.0, rate);
  Noise noise(71);
  OnePole low(4000.0f, rate);
  OnePole high(500.0f, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = b.timeAt(i);
    const float water = high.highpass(low.lowpass(noise.next()));
    b[i] = water * (attackDecay(t, 0.015, 0.18) + 0.5f * attackDecay(t - 0.12, 0.01, 0.12));
  }
  for (int n = 0; n < 12; ++n) {
    const double start = 0.1 + 0.6 * noise.unit();
    const double length = 0.04 + 0.04 * noise.unit();
    const double from = 500.0 + 400.0 * noise.unit();
    const std::size_t first = b.indexAt(start);
    const std::size_t count = static_cast<std::size_t>(length * rate);
    double phase = 0.0;
    for (std::size_t j = 0; j < count && first + j < b.size(); ++j) {
      const double u = static_cast<double>(j) / static_cast<double>(count);
      phase += from * std::pow(2.0, u) / rate;  // a bubble rises an octave
      b[first + j] += 0.15f * sine(phase) * static_cast<float>(std::sin(std::numbers::pi * u));
    }
  }
  fadeOut(b, 0.05);
  b.normalise(0.7f);
  return b.take();
}

std::vector<float> menuMusic(const SineTable& sine, int rate) {
  constexpr double kBeat = 0.5;  // 120 beats a minute, four bars of four beats
  Buffer b(16 * kBeat, rate);
  Noise noise(81);
  const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {53, 57, 60}, {55, 59, 62}};  // C, Am, F, G
  const int roots[4] = {36, 33, 41, 43};
  const int melody[32] = {72, 76, 79, 76, 74, 72, -1, 67, 69, 72, 76, 72, 74, 76, -1, 72,
                          77, 76, 74, 72, 69, 72, 74, -1, 74, 79, 77, 76, 74, 71, 74, -1};
  const float pad[] = {1.0f, 0.2f};
  const float pluck[] = {1.0f, 0.3f};
  const float bass[] = {1.0f, 0.5f};
  for (int bar = 0; bar < 4; ++bar) {
    const double barStart = bar * 4 * kBeat;
    for (int note : chords[bar]) {
      addTone(b, sine, barStart, 4 * kBeat + 0.75, midiHz(note), pad, 2, 0.18f,
              [](double t) { return noteEnvelope(t, 4 * kBeat, 0.15, 0.15); });
    }
    for (int beat = 0; beat < 4; ++beat) {
      const double at = barStart + beat * kBeat;
      addTone(b, sine, at, audibleFor(0.005, 0.25), midiHz(roots[bar]), bass, 2, 0.5f,
              [](double t) { return attackDecay(t, 0.005, 0.25); });
      if (beat % 2 == 0) {
        const std::size_t first = b.indexAt(at);
        const std::size_t count = static_cast<std::size_t>(audibleFor(0.001, 0.12) * rate);
        for (std::size_t j = 0; j < count; ++j) {
          const double t = static_cast<double>(j) / rate;
          const double phase = 45.0 * t + 65.0 * 0.04 * (1.0 - std::exp(-t / 0.04));
          b.add(first + j, 0.7f * sine(phase) * attackDecay(t, 0.001, 0.12));
        }
      }
      OnePole hatFilter(6000.0f, rate);
      const std::size_t hat = b.indexAt(at + kBeat / 2);
      const std::size_t hatCount = static_cast<std::size_t>(audibleFor(0.0005, 0.02) * rate);
      for (std::size_t j = 0; j < hatCount; ++j) {
        const double t = static_cast<double>(j) / rate;
        b.add(hat + j, 0.15f * hatFilter.highpass(noise.next()) * attackDecay(t, 0.0005, 0.02));
      }
    }
  }
  for (int i = 0; i < 32; ++i) {
    if (melody[i] < 0) continue;
    addTone(b, sine, i * kBeat / 2, audibleFor(0.005, 0.15), midiHz(melody[i]), pluck, 2, 0.35f,
            [](double t) { return attackDecay(t, 0.005, 0.15); });
  }
  b.normalise(0.6f);
  return b.take();
}

// Tweets: a few quick up-and-down sweeps around hz, in pairs.
void addBirds(Buffer& b, const SineTable& sine, Noise& noise, int pairs) {
  for (int p = 0; p < pairs; ++p) {
    const double start = noise.unit() * static_cast<double>(b.size()) / b.rate();
    const double hz = 3000.0 + 1500.0 * noise.unit();
    for (double offset : {0.0, 0.18}) {
      const std::size_t first = b.indexAt(start + offset);
      const std::size_t count = static_cast<std::size_t>(0.12 * b.rate());
      double phase = 0.0;
      for (std::size_t j = 0; j < count; ++j) {
        const double u = static_cast<double>(j) / static_cast<double>(count);
        const double t = static_cast<double>(j) / b.rate();
        phase += (hz + 1500.0 * std::sin(std::numbers::pi * u) + 200.0 * sine(30.0 * t)) / b.rate();
        const float window = static_cast<float>(std::sin(std::numbers::pi * u));
        b.add(first + j, 0.25f * sine(phase) * window * window);
      }
    }
  }
}

std::vector<float> dayAmbience(const SineTable& sine, int rate) {
  Buffer b(4.0, rate);
  Noise noise(91);
  synth::addLoopedNoise(b, noise, 80.0f, 600.0f, 1.0f);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= 0.7f + 0.3f * sine(b.timeAt(i) / 4.0);  // one gust per loop
  b.normalise(0.3f);
  addBirds(b, sine, noise, 4);
  b.normalise(0.5f);
  return b.take();
}

std::vector<float> nightAmbience(const SineTable& sine, int rate) {
  Buffer b(4.0, rate);
  Noise noise(101);
  synth::addLoopedNoise(b, noise, 60.0f, 300.0f, 1.0f);
  b.normalise(0.08f);
  struct Cricket {
    float hz;
    double every;  // divides the loop's 4 seconds
    int pulses;
    float level;
  };
  for (const Cricket c : {Cricket{4400.0f, 0.5, 3, 0.3f}, Cricket{5100.0f, 0.8, 4, 0.18f}}) {
    const std::size_t pulseCount = static_cast<std::size_t>(0.018 * rate);
    for (double group = 0.1; group < 4.0; group += c.every) {
      for (int p = 0; p < c.pulses; ++p) {
        const std::size_t first = b.indexAt(group + 0.035 * p);
        for (std::size_t j = 0; j < pulseCount; ++j) {
          const double u = static_cast<double>(j) / static_cast<double>(pulseCount);
          const float window = static_cast<float>(std::sin(std::numbers::pi * u));
          b.add(first + j, c.level * sine(c.hz * static_cast<double>(j) / rate) * window * window);
        }
      }
    }
  }
  b.normalise(0.45f);
  return b.take();
}

struct Recipe {
  std::string_view name;
  std::vector<float> (*make)(const SineTable&, int);
  bool loop;
};

constexpr Recipe kRecipes[] = {
    {ClipLibrary::kEngineLoop, engineLoop, true},
    {ClipLibrary::kButtonClick, buttonClick, false},
    {ClipLibrary::kCoinTick, coinTick, false},
    {ClipLibrary::kLevelComplete, levelComplete, false},
    {ClipLibrary::kLevelFail, levelFail, false},
    {ClipLibrary::kWarningBeep, warningBeep, false},
    {ClipLibrary::kAirBrake, airBrake, false},
    {ClipLibrary::kIndicatorTick, indicatorTick, true},
    {ClipLibrary::kSiren, siren, true},
    {ClipLibrary::kRainLoop, rainLoop, true},
    {ClipLibrary::kExplosion, explosion, false},
    {ClipLibrary::kSplash, splash, false},
    {ClipLibrary::kMenuMusic, menuMusic, true},
    {ClipLibrary::kDayAmbience, dayAmbience, true},
    {ClipLibrary::kNightAmbience, nightAmbience, true},
};

}  // namespace

ClipLibrary::ClipLibrary(int sampleRate) {
  const auto start = std::chrono::steady_clock::now();
  const SineTable sine;
  clips_.reserve(std::size(kRecipes));
  for (const Recipe& recipe : kRecipes) {
    clips_.push_back(
        std::make_shared<const AudioClip>(std::string(recipe.name), sampleRate, recipe.make(sine, sampleRate)));
  }
  synthesisMilliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  log::info("audio: synthesised {} clips in {:.1f} ms", clips_.size(), synthesisMilliseconds_);
}

std::shared_ptr<const AudioClip> ClipLibrary::clip(std::string_view name) const {
  for (const auto& c : clips_) {
    if (c->name() == name) return c;
  }
  log::warn("audio: no clip named \"{}\"", name);
  return nullptr;
}

bool ClipLibrary::isLoop(std::string_view name) {
  for (const Recipe& recipe : kRecipes) {
    if (recipe.name == name) return recipe.loop;
  }
  return false;
}

}  // namespace bl
