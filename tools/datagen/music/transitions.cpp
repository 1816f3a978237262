// The sounds that tie the music to the pictures: impacts on the flashes and scene changes,
// noise risers and reversed cymbals that lead into them. Risers and swells end exactly at
// note.time + note.length, whatever the tempo, so a change lands on its second.
#include <cmath>

#include "core/rng.h"

#include "filters.h"
#include "oscillators.h"
#include "voices.h"

namespace datagen::music {

namespace {
constexpr float kInvRate = 1.0f / static_cast<float>(kSampleRate);
constexpr std::size_t kControlBlock = 32;
}  // namespace

void RenderImpact(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Impact, note), out);
  Pcg32 rng(seed);
  StateVariableFilter lowL, lowR;
  float phase = 0.0f;
  Decay drop(0.22f), snap(0.004f), boom(0.75f), dust(0.28f);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    if ((n - span.first) % kControlBlock == 0) {
      const float cutoff = 160.0f + 7000.0f * std::exp(-t / 0.09f);
      lowL.Set(cutoff, 0.8f);
      lowR.Set(cutoff * 1.07f, 0.8f);
    }
    // A sub drop from 80 Hz towards 32 Hz, felt more than heard, plus a burst of dark noise.
    phase += (32.0f + 48.0f * drop.Next() + 200.0f * snap.Next()) * kInvRate;
    float boomEnv = boom.Next();
    if (t < 0.002f) boomEnv *= t / 0.002f;
    if (t > 3.0f) boomEnv *= std::max(0.0f, 1.0f - (t - 3.0f) / 0.5f);
    const float boom = SoftClip(1.6f * FastSinTurns(phase) * boomEnv);
    const float noiseEnv = dust.Next() * (t < 0.001f ? t / 0.001f : 1.0f);
    const float l = lowL.Low(rng.Bipolar()) * noiseEnv;
    const float r = lowR.Low(rng.Bipolar()) * noiseEnv;
    out.left[n] += (0.85f * boom + 0.9f * l) * note.velocity;
    out.right[n] += (0.85f * boom + 0.9f * r) * note.velocity;
  }
}

void RenderRiser(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, note.length, out);
  Pcg32 rng(seed);
  StateVariableFilter bandL, bandR;
  Oscillator sweepA, sweepB(0.37f);
  const float length = static_cast<float>(note.length);
  const float fadeOut = 0.004f;
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    const float x = t / length;
    if ((n - span.first) % kControlBlock == 0) {
      const float cutoff = 250.0f * std::pow(36.0f, x);
      bandL.Set(cutoff, 1.8f);
      bandR.Set(cutoff * 1.05f, 1.8f);
      // Two detuned saws rise two octaves under the noise.
      const float hz = MidiToHz(note.pitch + 24.0f * x * x);
      sweepA.SetFrequency(hz);
      sweepB.SetFrequency(hz * 1.012f);
    }
    float env = x * x;
    if (length - t < fadeOut) env *= (length - t) / fadeOut;
    const float tone = 0.12f * (sweepA.Saw() + sweepB.Saw()) * x;
    const float l = bandL.Band(rng.Bipolar()) * 1.6f + tone;
    const float r = bandR.Band(rng.Bipolar()) * 1.6f + tone;
    out.left[n] += l * env * note.velocity;
    out.right[n] += r * env * note.velocity;
  }
}

void RenderSwell(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, note.length, out);
  Pcg32 rng(seed);
  StateVariableFilter highL, highR, lowL, lowR;
  highL.Set(2400.0f, 0.7f);
  highR.Set(2600.0f, 0.7f);
  const float length = static_cast<float>(note.length);
  const float fadeOut = 0.003f;
  // exp((x - 1) * 4.5) as a running product.
  float grow = std::exp(-4.5f);
  const float growth = std::exp(4.5f / (length * static_cast<float>(kSampleRate)));
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    const float x = t / length;
    if ((n - span.first) % kControlBlock == 0) {
      const float cutoff = 3000.0f + 12000.0f * x * x;
      lowL.Set(cutoff, 0.7f);
      lowR.Set(cutoff, 0.7f);
    }
    // A cymbal played backwards: it grows slowly, then snaps off on the beat.
    float env = grow * x;
    grow *= growth;
    if (length - t < fadeOut) env *= (length - t) / fadeOut;
    const float l = lowL.Low(highL.High(rng.Bipolar()));
    const float r = lowR.Low(highR.High(rng.Bipolar()));
    out.left[n] += l * env * note.velocity;
    out.right[n] += r * env * note.velocity;
  }
}

}  // namespace datagen::music
