// ClipLibrary: one recipe per clip, then the library. Frequencies in Hz, times in seconds. Loops use whole numbers of
// cycles over their length and Buffer::add's wrap-around, so they have no seam.

#include "platform/audio/ClipLibrary.h"

#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/audio/internal/Synth.h"
#include "platform/core/Log.h"

namespace bl {

namespace {

using synth::AttackDecay;
using synth::Buffer;
using synth::Gate;
using synth::Noise;
using synth::OnePole;
using synth::Phase;
using synth::SineTable;

float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A cheap tanh for soft clipping.
float softClip(float x) {
  // The curve reaches exactly 1 at x = 3 (3 × 36 / 108) and would grow past it beyond, so the
  // input is clamped first.
  const float c = std::clamp(x, -3.0f, 3.0f);
  return c * (27.0f + c * c) / (27.0f + 9.0f * c * c);
}

// A tone with N harmonics at the given relative levels, from `start` for `seconds`, shaped by envelope. N is fixed
// at compile time so that the inner loop unrolls.
template <std::size_t N, class Envelope>
void addTone(Buffer& b, const SineTable& sine, double start, double seconds, double hz,
             const std::array<float, N>& harmonics, float level, Envelope envelope) {
  std::array<Phase, N> phases;
  for (std::size_t k = 0; k < N; ++k) phases[k] = Phase(hz * static_cast<double>(k + 1), b.rate());
  // Nothing here trims the tone to the buffer, so a one-shot recipe must keep start + seconds
  // within its clip's length.
  b.addFrom(b.indexAt(start), b.samplesIn(seconds), [&] {
    float x = 0.0f;
    for (std::size_t k = 0; k < N; ++k) x += harmonics[k] * sine.at(phases[k].next());
    return x * level * envelope.next();
  });
}

// Eight harmonics of 40 Hz swell between half and full level ten times a second, over a bed of
// noise. The tones and the throb all complete whole cycles in one second; another length or
// frequency must keep that.
std::vector<float> engineLoop(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  constexpr double kFiringHz = 40.0;  // whole cycles in the one-second loop
  const float harmonics[] = {1.0f, 0.7f, 0.5f, 0.45f, 0.3f, 0.2f, 0.15f, 0.1f};
  std::array<Phase, 8> phases;
  for (std::size_t k = 0; k < phases.size(); ++k) phases[k] = Phase(kFiringHz * (k + 1), rate, 0.13 * k);
  Phase throb(10.0, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float x = 0.0f;
    for (std::size_t k = 0; k < phases.size(); ++k) x += harmonics[k] * sine.at(phases[k].next());
    b[i] = x * (0.75f + 0.25f * sine.at(throb.next()));
  }
  // Added after the throb, so the noise stays steady. The Noise is local and starts from a fixed
  // number, so the clip doesn't depend on which others were made before it.
  Noise noise(11);
  synth::addLoopedNoise(b, noise, 60.0f, 400.0f, 1.2f);
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> buttonClick(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(21);
  AttackDecay snap(0.0005, 0.004, rate);
  AttackDecay body(0.0005, 0.012, rate);
  Phase high(2000.0, rate);
  Phase low(1200.0, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = (0.5f * noise.next() + sine.at(high.next())) * snap.next() + 0.5f * sine.at(low.next()) * body.next();
  }
  // Fading before normalise means the peak is measured on the samples as they will be heard. The
  // loops have no fade, which would leave a dip at each join.
  b.fadeOut(0.005);
  b.normalise(0.7f);
  return b.take();
}

// The second note enters at 0.05 s and lasts 0.13 s, ending with the clip at 0.18 s; longer notes
// need a longer clip in kRecipes.
std::vector<float> coinTick(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  addTone(b, sine, 0.0, 0.18, 1976.0, std::array{1.0f, 0.2f}, 0.8f, AttackDecay(0.001, 0.03, rate));
  addTone(b, sine, 0.05, 0.13, 2637.0, std::array{1.0f, 0.2f}, 1.0f, AttackDecay(0.001, 0.04, rate));
  b.fadeOut(0.01);
  b.normalise(0.6f);
  return b.take();
}

std::vector<float> starPop(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  const double notes[] = {1318.5, 1760.0, 2637.0};
  for (int n = 0; n < 3; ++n) {
    // Each note starts 0.04 s later and is that much shorter, so all three end at 0.45 s, at
    // rising levels of 0.6, 0.8 and 1.0.
    addTone(b, sine, 0.04 * n, 0.45 - 0.04 * n, notes[n], std::array{1.0f, 0.3f, 0.1f}, 0.6f + 0.2f * n,
            AttackDecay(0.002, 0.12, rate));
  }
  b.fadeOut(0.05);
  b.normalise(0.6f);
  return b.take();
}

std::vector<float> levelComplete(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  const double notes[] = {523.25, 659.25, 783.99};
  for (int n = 0; n < 3; ++n) {
    addTone(b, sine, 0.11 * n, AttackDecay::audibleFor(0.004, 0.18), notes[n], std::array{1.0f, 0.35f, 0.15f}, 0.8f,
            AttackDecay(0.004, 0.18, rate));
  }
  addTone(b, sine, 0.33, 1.07, 1046.5, std::array{1.0f, 0.35f, 0.15f}, 1.0f, AttackDecay(0.004, 0.45, rate));
  addTone(b, sine, 0.33, 1.07, 659.25, std::array{1.0f, 0.35f}, 0.35f, AttackDecay(0.004, 0.45, rate));
  addTone(b, sine, 0.33, 1.07, 783.99, std::array{1.0f, 0.35f}, 0.35f, AttackDecay(0.004, 0.45, rate));
  b.fadeOut(0.1);
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> levelFail(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  const double notes[] = {392.0, 369.99, 349.23, 329.63};
  const double lengths[] = {0.25, 0.25, 0.25, 0.6};
  for (int n = 0; n < 4; ++n) {
    const std::size_t first = b.indexAt(0.3 * n);
    // The samples are written by plain index below, so the count must stop at the buffer's end.
    // The last note needs it: 0.9 + 0.6 + 0.4 = 1.9 s in a clip of 1.7 s.
    const std::size_t count = std::min(b.samplesIn(lengths[n] + 0.4), b.size() - first);
    std::array<Phase, 6> phases;
    Phase vibrato(5.0, rate);
    Gate gate(0.03, lengths[n], 0.08, rate);
    for (std::size_t j = 0; j < count; ++j) {
      // The last note wobbles, like a sad trombone.
      const double hz = notes[n] * (n == 3 ? 1.0 + 0.015 * sine.at(vibrato.next()) : 1.0);
      float x = 0.0f;
      for (std::size_t k = 0; k < phases.size(); ++k) {
        // Only the frequency changes from sample to sample while the phase runs on, so the pitch
        // bends without a jump in the waveform.
        phases[k].setFrequency(hz * (k + 1), rate);
        x += sine.at(phases[k].next()) / static_cast<float>(k + 1);
      }
      b[first + j] += x * gate.next();
    }
  }
  b.fadeOut(0.05);
  b.normalise(0.8f);
  return b.take();
}

// The tone has a little third harmonic (2640 Hz) and no second. The gate's 0.25 s leaves 50 ms of
// the clip for the release, so there is no fadeOut.
std::vector<float> warningBeep(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  addTone(b, sine, 0.0, 0.3, ClipLibrary::kWarningBeepHz, std::array{1.0f, 0.0f, 0.12f}, 1.0f,
          Gate(0.005, 0.25, 0.008, rate));
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> airBrake(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(31);
  OnePole high(1500.0f, rate);
  OnePole low(7000.0f, rate);
  AttackDecay hiss(0.008, 0.28, rate);
  AttackDecay thunk(0.002, 0.03, rate);
  Phase thump(90.0, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = low.lowpass(high.highpass(noise.next())) * hiss.next() + 0.5f * sine.at(thump.next()) * thunk.next();
  }
  b.fadeOut(0.05);
  b.normalise(0.7f);
  return b.take();
}

// Clicks at 0 and 0.4 s of a 0.8 s loop keep the beat even across the join; the lower second one
// is the tock.
std::vector<float> indicatorTick(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(41);
  struct Click {
    double at;
    double hz;
  };
  for (const Click c : {Click{0.0, 2400.0}, Click{0.4, 1700.0}}) {
    Phase tone(c.hz, rate);
    Phase overtone(c.hz * 1.55, rate);
    AttackDecay body(0.0003, 0.005, rate);
    AttackDecay snap(0.0002, 0.0015, rate);
    // The length comes from body, the slower envelope, so snap has died away by then too.
    b.addFrom(b.indexAt(c.at), b.samplesIn(AttackDecay::audibleFor(0.0003, 0.005)), [&] {
      return (sine.at(tone.next()) + 0.6f * sine.at(overtone.next())) * body.next() + 0.3f * noise.next() * snap.next();
    });
  }
  b.normalise(0.6f);
  return b.take();
}

std::vector<float> siren(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  // A wail of 800 ± 300 Hz, once up and down per loop; its mean is 800 Hz, so the loop holds 1600 whole cycles.
  Phase sweep(0.5, rate);
  std::array<Phase, 3> harmonics;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double hz = 800.0 + 300.0 * sine.at(sweep.next());
    float x = 0.0f;
    for (std::size_t k = 0; k < harmonics.size(); ++k) {
      // The harmonics follow the sweep at 1, 2 and 3 times its pitch, so they too close on whole
      // cycles, at levels 1, 0.5 and 0.25.
      harmonics[k].setFrequency(hz * (k + 1), rate);
      x += sine.at(harmonics[k].next()) / static_cast<float>(1 << k);
    }
    b[i] = x;
  }
  b.normalise(0.7f);
  return b.take();
}

// Scatters 80 drops of 12 ms over a steady bed of noise. Bed and drops draw from one Noise in a
// fixed order, so an extra draw changes everything after it.
std::vector<float> rainLoop(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(51);
  synth::addLoopedNoise(b, noise, 400.0f, 6000.0f, 1.0f);
  for (int d = 0; d < 80; ++d) {
    const std::size_t first = static_cast<std::size_t>(noise.unit() * static_cast<float>(b.size()));
    Phase tone(2000.0 + 3000.0 * noise.unit(), rate);
    const float level = 0.1f + 0.3f * noise.unit();
    AttackDecay envelope(0.0003, 0.003, rate);
    b.addFrom(first, b.samplesIn(0.012), [&] { return level * sine.at(tone.next()) * envelope.next(); });
  }
  b.normalise(0.5f);
  return b.take();
}

std::vector<float> explosion(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(61);
  OnePole low(3000.0f, rate);
  AttackDecay rumbleEnvelope(0.004, 0.45, rate);
  AttackDecay thumpEnvelope(0.002, 0.3, rate);
  // The thump sweeps from 95 down to 35 Hz, and the rumble's cutoff from 3150 down to 150 Hz.
  const float sweepFactor = static_cast<float>(std::exp(-1.0 / (0.15 * rate)));
  // The cutoff moves once every 64 samples, so its factor covers 64 steps at a time; this 64 and
  // the one in the loop must change together.
  const float cutoffFactor = static_cast<float>(std::exp(-64.0 / (0.25 * rate)));
  float sweep = 1.0f;
  float cutoff = 1.0f;
  Phase thump(95.0, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i % 64 == 0) {
      low.setCutoff(150.0f + 3000.0f * cutoff, rate);
      cutoff *= cutoffFactor;
    }
    // After 0.15 s sweep is down to 1/e, about 0.37, and the thump to 35 + 60 × 0.37 = 57 Hz.
    thump.setFrequency(35.0 + 60.0 * sweep, rate);
    sweep *= sweepFactor;
    const float rumble = low.lowpass(noise.next()) * rumbleEnvelope.next();
    b[i] = softClip(1.5f * (2.0f * rumble + sine.at(thump.next()) * thumpEnvelope.next()));
  }
  b.fadeOut(0.1);
  b.normalise(0.9f);
  return b.take();
}

// A dull knock: a short low thump with a burst of muffled noise, for a vehicle bumping into things.
std::vector<float> bump(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(83);
  OnePole low(900.0f, rate);
  AttackDecay thumpEnvelope(0.002, 0.09, rate);
  AttackDecay noiseEnvelope(0.001, 0.03, rate);
  const float sweepFactor = static_cast<float>(std::exp(-1.0 / (0.05 * rate)));
  float sweep = 1.0f;
  Phase thump(130.0, rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    thump.setFrequency(55.0 + 75.0 * sweep, rate);
    sweep *= sweepFactor;
    b[i] = sine.at(thump.next()) * thumpEnvelope.next() + 0.8f * low.lowpass(noise.next()) * noiseEnvelope.next();
  }
  b.fadeOut(0.05);
  b.normalise(0.8f);
  return b.take();
}

std::vector<float> splash(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(71);
  OnePole low(4000.0f, rate);
  OnePole high(500.0f, rate);
  AttackDecay first(0.015, 0.18, rate);
  AttackDecay second(0.01, 0.12, rate);
  const std::size_t secondAt = b.samplesIn(0.12);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float water = high.highpass(low.lowpass(noise.next()));
    // second.next() is called only from secondAt on, so its attack begins there; called on every
    // sample, it would be well into its decay by then.
    b[i] = water * (first.next() + (i >= secondAt ? 0.5f * second.next() : 0.0f));
  }
  for (int n = 0; n < 12; ++n) {
    const double start = 0.1 + 0.6 * noise.unit();
    const double length = 0.04 + 0.04 * noise.unit();
    // A bubble rises an octave under a half-sine window.
    double hz = 500.0 + 400.0 * noise.unit();
    // The factor per sample that doubles hz over the bubble: 0.05 s at 44,100 Hz is 2205 samples,
    // each multiplying by 2^(1/2205).
    const double rise = std::pow(2.0, 1.0 / (length * rate));
    Phase tone(hz, rate);
    Phase window(0.5 / length, rate);
    const std::size_t from = b.indexAt(start);
    // Capped so that a bubble can't run past the end of this one-shot. Bubbles end by about 0.78
    // s, so it matters only for a shorter clip.
    b.addFrom(from, std::min(b.samplesIn(length), b.size() - from), [&] {
      hz *= rise;
      tone.setFrequency(hz, rate);
      return 0.15f * sine.at(tone.next()) * sine.at(window.next());
    });
  }
  b.fadeOut(0.05);
  b.normalise(0.7f);
  return b.take();
}

// The clip's length in kRecipes is also figured from this (16 × 0.5 = 8 s), so a new tempo keeps
// the loop in whole beats.
constexpr double kMusicBeat = 0.5;  // 120 beats a minute; the music is four bars of four beats

// Lays the parts into one buffer: for each bar a held chord, then bass, kick and hat by the beat,
// and last the melody. Each bass root lies an octave (12 notes) below its chord's lowest note, as
// 36 under 48.
std::vector<float> menuMusic(const SineTable& sine, int rate, double seconds) {
  constexpr double kBeat = kMusicBeat;
  Buffer b(seconds, rate);
  Noise noise(81);
  const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {53, 57, 60}, {55, 59, 62}};  // C, Am, F, G
  const int roots[4] = {36, 33, 41, 43};
  // A rest is -1. Entry i sounds at i × 0.25 s, so eight entries fill a bar and 32 fill the 8 s.
  const int melody[32] = {72, 76, 79, 76, 74, 72, -1, 67, 69, 72, 76, 72, 74, 76, -1, 72,
                          77, 76, 74, 72, 69, 72, 74, -1, 74, 79, 77, 76, 74, 71, 74, -1};
  const float kickFactor = static_cast<float>(std::exp(-1.0 / (0.04 * rate)));
  for (int bar = 0; bar < 4; ++bar) {
    const double barStart = bar * 4 * kBeat;
    for (int note : chords[bar]) {
      // The chord gets 0.6 s beyond its bar to die away. In the last bar it runs from 6 to 8.6 s,
      // so its tail depends on the loop's wrap-around.
      addTone(b, sine, barStart, 4 * kBeat + 0.6, midiHz(note), std::array{1.0f}, 0.2f,
              Gate(0.15, 4 * kBeat, 0.15, rate));
    }
    for (int beat = 0; beat < 4; ++beat) {
      const double at = barStart + beat * kBeat;
      addTone(b, sine, at, AttackDecay::audibleFor(0.005, 0.25), midiHz(roots[bar]), std::array{1.0f, 0.5f}, 0.5f,
              AttackDecay(0.005, 0.25, rate));
      if (beat % 2 == 0) {
        Phase kick(110.0, rate);
        AttackDecay envelope(0.001, 0.12, rate);
        float sweep = 1.0f;
        b.addFrom(b.indexAt(at), b.samplesIn(AttackDecay::audibleFor(0.001, 0.12)), [&] {
          kick.setFrequency(45.0 + 65.0 * sweep, rate);
          sweep *= kickFactor;
          return 0.7f * sine.at(kick.next()) * envelope.next();
        });
      }
      OnePole hatFilter(6000.0f, rate);
      AttackDecay hat(0.0005, 0.02, rate);
      b.addFrom(b.indexAt(at + kBeat / 2), b.samplesIn(AttackDecay::audibleFor(0.0005, 0.02)),
                [&] { return 0.15f * hatFilter.highpass(noise.next()) * hat.next(); });
    }
  }
  for (int i = 0; i < 32; ++i) {
    if (melody[i] < 0) continue;
    addTone(b, sine, i * kBeat / 2, AttackDecay::audibleFor(0.005, 0.15), midiHz(melody[i]), std::array{1.0f, 0.3f},
            0.35f, AttackDecay(0.005, 0.15, rate));
  }
  b.normalise(0.6f);
  return b.take();
}

// Tweets: quick up-and-down sweeps with a warble, in pairs.
void addBirds(Buffer& b, const SineTable& sine, Noise& noise, int pairs) {
  constexpr double kTweet = 0.12;
  for (int p = 0; p < pairs; ++p) {
    // In seconds, anywhere in the buffer. Nothing holds a pair short of the end (it lasts 0.3 s),
    // so the buffer must be a loop's.
    const double start = noise.unit() * static_cast<double>(b.size()) / b.rate();
    const double hz = 3000.0 + 1500.0 * noise.unit();
    for (double offset : {0.0, 0.18}) {
      Phase tone(hz, b.rate());
      Phase window(0.5 / kTweet, b.rate());
      Phase warble(30.0, b.rate());
      b.addFrom(b.indexAt(start + offset), b.samplesIn(kTweet), [&] {
        const float w = sine.at(window.next());
        // w goes from 0 to 1 and back over the tweet, bending the pitch up 1500 Hz and down again;
        // squared, it is also the level, which softens both ends.
        tone.setFrequency(hz + 1500.0 * w + 200.0 * sine.at(warble.next()), b.rate());
        return 0.25f * sine.at(tone.next()) * w * w;
      });
    }
  }
}

std::vector<float> dayAmbience(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(91);
  synth::addLoopedNoise(b, noise, 80.0f, 600.0f, 1.0f);
  Phase gust(0.25, rate);  // one gust per loop
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= 0.7f + 0.3f * sine.at(gust.next());
  // Sets the wind's peak before the birds are added at their own fixed level, so the balance
  // doesn't depend on how the noise came out. The second normalise scales the whole mix.
  b.normalise(0.3f);
  addBirds(b, sine, noise, 4);
  b.normalise(0.5f);
  return b.take();
}

std::vector<float> nightAmbience(const SineTable& sine, int rate, double seconds) {
  Buffer b(seconds, rate);
  Noise noise(101);
  synth::addLoopedNoise(b, noise, 60.0f, 300.0f, 1.0f);
  b.normalise(0.08f);
  struct Cricket {
    double hz;
    double every;  // divides the loop's 4 seconds
    int pulses;
    float level;
  };
  constexpr double kPulse = 0.018;
  for (const Cricket c : {Cricket{4400.0, 0.5, 3, 0.3f}, Cricket{5100.0, 0.8, 4, 0.18f}}) {
    // Eight groups 0.5 s apart or five 0.8 s apart fill the loop, and the next, due at 4.1 s, is
    // the first of the following pass. The 4.0 must match the length in kRecipes.
    for (double group = 0.1; group < 4.0; group += c.every) {
      for (int p = 0; p < c.pulses; ++p) {
        Phase tone(c.hz, rate);
        Phase window(0.5 / kPulse, rate);
        b.addFrom(b.indexAt(group + 0.035 * p), b.samplesIn(kPulse), [&] {
          const float w = sine.at(window.next());
          return c.level * sine.at(tone.next()) * w * w;
        });
      }
    }
  }
  b.normalise(0.45f);
  return b.take();
}

struct Recipe {
  std::string_view name;
  // Must fill the given seconds at the given rate, because the clip is told its frame count before
  // this runs.
  std::vector<float> (*make)(const SineTable&, int, double);
  bool loop;
  double seconds;  // the clip's length, known before it is made
};

constexpr Recipe kRecipes[] = {
    {ClipLibrary::kEngineLoop, engineLoop, true, 1.0},
    {ClipLibrary::kButtonClick, buttonClick, false, 0.05},
    {ClipLibrary::kCoinTick, coinTick, false, 0.18},
    {ClipLibrary::kStarPop, starPop, false, 0.45},
    {ClipLibrary::kLevelComplete, levelComplete, false, 1.4},
    {ClipLibrary::kLevelFail, levelFail, false, 1.7},
    {ClipLibrary::kWarningBeep, warningBeep, false, 0.3},
    {ClipLibrary::kAirBrake, airBrake, false, 0.8},
    {ClipLibrary::kIndicatorTick, indicatorTick, true, 0.8},
    {ClipLibrary::kSiren, siren, true, 2.0},
    {ClipLibrary::kRainLoop, rainLoop, true, 2.0},
    {ClipLibrary::kExplosion, explosion, false, 1.8},
    {ClipLibrary::kSplash, splash, false, 1.0},
    {ClipLibrary::kBump, bump, false, 0.35},
    {ClipLibrary::kMenuMusic, menuMusic, true, 16 * kMusicBeat},
    {ClipLibrary::kDayAmbience, dayAmbience, true, 4.0},
    {ClipLibrary::kNightAmbience, nightAmbience, true, 4.0},
};

}  // namespace

// Makes every clip at once but no samples: a clip gets its length and a function that runs its
// recipe when the samples are first read. AtStart then has a worker read them all.
ClipLibrary::ClipLibrary(int sampleRate, Synthesis synthesis) {
  clips_.reserve(std::size(kRecipes));
  for (const Recipe& recipe : kRecipes) {
    const auto frames = static_cast<std::size_t>(std::lround(recipe.seconds * sampleRate));
    // The reference to recipe stays good because it points into the static table; sampleRate is a
    // parameter and has to be copied.
    clips_.push_back(
        std::make_shared<const AudioClip>(std::string(recipe.name), sampleRate, frames, [&recipe, sampleRate]() {
          // One table serves all clips, built by the first synthesis to get here; C++ makes this
          // initialisation thread-safe.
          static const SineTable sine;
          const auto start = std::chrono::steady_clock::now();
          std::vector<float> samples = recipe.make(sine, sampleRate, recipe.seconds);
          log::debug("audio: {} took {:.2f} ms", recipe.name,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
          return samples;
        }));
  }
  // Started last, when clips_ is complete: the worker walks it without a lock, so it must not
  // change afterwards.
  if (synthesis == Synthesis::AtStart) synthesis_ = std::async(std::launch::async, [this] { synthesiseAll(); });
}

// The worker reaches the members through this, so it has to end before they are destroyed.
ClipLibrary::~ClipLibrary() { wait(); }

// get() blocks until the worker ends and leaves the future invalid, so later calls return at once,
// as they do with OnFirstRead. It also makes the worker's synthesisMilliseconds_ visible to the
// caller without a lock.
void ClipLibrary::wait() const {
  if (synthesis_.valid()) synthesis_.get();
}

// Runs on the worker and must use clips_ directly: clip() and clips() would wait for this very
// call to end. samples() is called only to have the samples made, so its result is dropped.
void ClipLibrary::synthesiseAll() {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& clip : clips_) clip->samples();
  synthesisMilliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  log::info("audio: synthesised {} clips in {:.1f} ms", clips_.size(), synthesisMilliseconds_);
}

// With AtStart the first call can block until all the clips are made, not just the one asked for.
std::shared_ptr<const AudioClip> ClipLibrary::clip(std::string_view name) const {
  wait();
  for (const auto& c : clips_) {
    if (c->name() == name) return c;
  }
  log::warn("audio: no clip named \"{}\"", name);
  return nullptr;
}

// Reads only the static table, so it never waits; an unknown name counts as not looping.
bool ClipLibrary::isLoop(std::string_view name) {
  for (const Recipe& recipe : kRecipes) {
    if (recipe.name == name) return recipe.loop;
  }
  return false;
}

}  // namespace bl
