// Drum voices: everything is a sine with a falling pitch, filtered noise or a bank of detuned
// square waves (the metallic part of hats and cymbals), shaped by exponential decays.
#include <cmath>

#include "core/rng.h"

#include "filters.h"
#include "oscillators.h"
#include "voices.h"

namespace datagen::music {

namespace {

constexpr float kInvRate = 1.0f / static_cast<float>(kSampleRate);

// Six inharmonic squares: the classic drum-machine recipe for a metallic cymbal body. They
// are left naive (not band-limited): their aliases are more inharmonic metal under the
// high-pass, exactly what a cymbal wants, at a fraction of the cost.
class MetalBank {
 public:
  explicit MetalBank(float scale) {
    const float hz[6] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    for (int i = 0; i < 6; ++i) increment_[i] = hz[i] * scale / static_cast<float>(kSampleRate);
  }
  float Next() {
    float sum = 0.0f;
    for (int i = 0; i < 6; ++i) {
      phase_[i] += increment_[i];
      if (phase_[i] >= 1.0f) phase_[i] -= 1.0f;
      sum += phase_[i] < 0.5f ? 1.0f : -1.0f;
    }
    return sum * (1.0f / 6.0f);
  }

 private:
  float phase_[6] = {0.0f, 0.11f, 0.23f, 0.37f, 0.52f, 0.71f};
  float increment_[6] = {};
};

}  // namespace

void RenderKick(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Kick, note), out);
  Pcg32 rng(seed);
  OnePole clickFilter;
  clickFilter.SetLowPass(5000.0f);
  const float tune = std::exp2(note.pitch / 12.0f);
  float phase = 0.0f;
  Decay sweep(0.032f), snap(0.0025f), body(0.24f), clickEnv(0.0018f);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    const float hz = tune * (47.0f + 120.0f * sweep.Next() + 380.0f * snap.Next());
    phase += hz * kInvRate;
    float amp = body.Next();
    if (t > 0.38f) amp *= std::max(0.0f, 1.0f - (t - 0.38f) / 0.12f);
    const float tone = SoftClip(2.0f * FastSinTurns(phase) * amp);
    const float click = clickFilter.Low(rng.Bipolar()) * clickEnv.Next() * 0.6f;
    const float s = (0.9f * tone + click) * note.velocity;
    out.left[n] += s;
    out.right[n] += s;
  }
}

void RenderClap(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Clap, note), out);
  Pcg32 rng(seed);
  StateVariableFilter bandL, bandR;
  bandL.Set(1150.0f, 1.1f);
  bandR.Set(1250.0f, 1.1f);
  // Three quick hand-claps a few milliseconds apart, then the room.
  const std::size_t burstGap = SecondsToFrames(0.0095);
  const std::size_t tailStart = SecondsToFrames(0.028);
  Decay burst(0.0045f), tail(0.11f);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const std::size_t i = n - span.first;
    if (i % burstGap == 0 && i < 3 * burstGap) burst = Decay(0.0045f);
    float env = burst.Next();
    if (i >= tailStart) env = std::max(env, 0.85f * tail.Next());
    const float l = bandL.Band(rng.Bipolar()) * env;
    const float r = bandR.Band(rng.Bipolar()) * env;
    out.left[n] += 2.6f * l * note.velocity;
    out.right[n] += 2.6f * r * note.velocity;
  }
}

void RenderSnare(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Snare, note), out);
  Pcg32 rng(seed);
  StateVariableFilter noiseFilter;
  noiseFilter.Set(1700.0f, 0.6f);
  OnePole air;
  air.SetLowPass(9000.0f);
  const float tune = std::exp2(note.pitch / 12.0f);
  float phase = 0.0f;
  Decay sweep(0.012f), toneEnv(0.045f), noiseEnv(0.085f);
  for (std::size_t n = span.first; n < span.end; ++n) {
    phase += tune * 182.0f * (1.0f + 0.6f * sweep.Next()) * kInvRate;
    const float tone = FastSinTurns(phase) * toneEnv.Next();
    const float noise = air.Low(noiseFilter.High(rng.Bipolar())) * noiseEnv.Next();
    const float s = (0.55f * tone + 0.95f * noise) * note.velocity;
    out.left[n] += s;
    out.right[n] += s;
  }
}

void RenderHat(const Note& note, bool open, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span =
      SpanOf(note, NoteTail(open ? Instrument::OpenHat : Instrument::ClosedHat, note), out);
  Pcg32 rng(seed);
  MetalBank metal(1.0f + 0.02f * note.pitch);
  StateVariableFilter high;
  high.Set(open ? 7200.0f : 8200.0f, 0.8f);
  OnePole soften;  // takes the fizz off the top octave
  soften.SetLowPass(11000.0f);
  const float decay = open ? 0.14f : 0.022f;
  const PanGains pan = Pan(note.pan);
  Decay fall(decay);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    const float src = 0.55f * rng.Bipolar() + 0.6f * metal.Next();
    float env = fall.Next();
    if (t < 0.0007f) env *= t / 0.0007f;
    const float s = soften.Low(high.High(src)) * env * note.velocity * 1.1f;
    out.left[n] += s * pan.left;
    out.right[n] += s * pan.right;
  }
}

void RenderCrash(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Crash, note), out);
  Pcg32 rng(seed);
  MetalBank metal(1.39f);  // one bank for both sides: the noise alone decorrelates them
  StateVariableFilter highL, highR;
  highL.Set(3200.0f, 0.7f);
  highR.Set(3400.0f, 0.7f);
  OnePole darkL, darkR;
  darkL.SetLowPass(12000.0f);
  darkR.SetLowPass(12000.0f);
  Decay wash(0.9f), strike(0.06f);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    float env = 0.75f * wash.Next() + 0.5f * strike.Next();
    if (t < 0.001f) env *= t / 0.001f;
    if (t > 3.4f) env *= std::max(0.0f, 1.0f - (t - 3.4f) / 0.6f);
    const float m = 0.45f * metal.Next();
    const float l = darkL.Low(highL.High(0.7f * rng.Bipolar() + m));
    const float r = darkR.Low(highR.High(0.7f * rng.Bipolar() + m));
    out.left[n] += l * env * note.velocity;
    out.right[n] += r * env * note.velocity;
  }
}

void RenderTom(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Tom, note), out);
  Pcg32 rng(seed);
  OnePole skin;
  skin.SetLowPass(2500.0f);
  const float base = 98.0f * std::exp2(note.pitch / 12.0f);
  const PanGains pan = Pan(note.pan);
  float phase = 0.0f;
  Decay sweep(0.035f), ring(0.2f), strike(0.012f);
  for (std::size_t n = span.first; n < span.end; ++n) {
    phase += base * (1.0f + 0.7f * sweep.Next()) * kInvRate;
    const float body = FastSinTurns(phase) * ring.Next();
    const float hit = skin.Low(rng.Bipolar()) * strike.Next() * 0.5f;
    const float s = SoftClip(1.4f * (body + hit)) * note.velocity;
    out.left[n] += s * pan.left;
    out.right[n] += s * pan.right;
  }
}

}  // namespace datagen::music
