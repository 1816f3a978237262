// Pitched voices: subtractive synthesis (detuned saws and squares through a resonant low-pass
// whose cutoff follows an envelope and the track's cutoff curve) and a small FM bell.
#include <cmath>

#include "core/rng.h"

#include "envelope.h"
#include "filters.h"
#include "oscillators.h"
#include "voices.h"

namespace datagen::music {

namespace {

constexpr float kInvRate = 1.0f / static_cast<float>(kSampleRate);
constexpr std::size_t kControlBlock = 16;

float Cents(float cents) { return std::exp2(cents / 1200.0f); }

// Pitch at time t of a note that slides from glideFrom to its own pitch.
float PitchAt(const Note& note, float t, float glideTime) {
  if (note.glideFrom <= 0.0f || t >= glideTime) return note.pitch;
  const float x = t / glideTime;
  return note.glideFrom + (note.pitch - note.glideFrom) * x * (2.0f - x);
}

}  // namespace

void RenderBass(const Note& note, const Curve& cutoff, StereoBuffer& out) {
  const AdsrShape shape{0.002f, 0.15f, 0.65f, 0.018f};
  const float gate = static_cast<float>(note.length);
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Bass, note), out);
  Envelope env(shape, gate);
  Oscillator saw, sub;
  const float hz = MidiToHz(note.pitch);
  saw.SetFrequency(hz);
  sub.SetFrequency(hz);
  StateVariableFilter filter;
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    if ((n - span.first) % kControlBlock == 0) {
      const float base = cutoff.At(note.time + t);
      filter.Set(base * (1.0f + 2.2f * std::exp(-t / 0.06f)), 0.9f);
    }
    const float e = env.Next();
    const float s = (0.7f * filter.Low(saw.Saw()) + 0.75f * sub.Sine()) * e * note.velocity;
    out.left[n] += s;
    out.right[n] += s;
  }
}

void RenderAcid(const Note& note, const Curve& cutoff, StereoBuffer& out) {
  const AdsrShape shape{0.002f, 0.35f, 0.75f, 0.012f};
  const float gate = static_cast<float>(note.length);
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Acid, note), out);
  Envelope env(shape, gate);
  Oscillator saw;
  StateVariableFilter filter, filter2;
  const float envMod = note.accent ? 4.5f : 2.2f;
  const float envDecay = note.accent ? 0.09f : 0.16f;
  const float q = note.accent ? 7.0f : 4.5f;
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    if ((n - span.first) % kControlBlock == 0) {
      saw.SetFrequency(MidiToHz(PitchAt(note, t, 0.07f)));
      const float base = cutoff.At(note.time + t);
      const float fc = base * (1.0f + envMod * std::exp(-t / envDecay));
      filter.Set(fc, q);
      filter2.Set(fc * 1.5f, 0.6f);
    }
    // Two stages give the steeper slope of a ladder; the drive gives it its bite.
    const float x = filter2.Low(filter.Low(saw.Saw()));
    const float s = SoftClip(1.8f * x) * 0.55f * env.Next() * note.velocity;
    out.left[n] += s;
    out.right[n] += s;
  }
}

void RenderSub(const Note& note, StereoBuffer& out) {
  const AdsrShape shape{0.04f, 1.0f, 1.0f, 0.12f};
  const float gate = static_cast<float>(note.length);
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Sub, note), out);
  Envelope env(shape, gate);
  Oscillator sine;
  sine.SetFrequency(MidiToHz(note.pitch));
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float s = sine.Sine() * env.Next() * note.velocity;
    out.left[n] += s;
    out.right[n] += s;
  }
}

void RenderPad(const Note& note, const Curve& cutoff, std::uint64_t seed, StereoBuffer& out) {
  const AdsrShape shape{0.45f, 1.2f, 0.8f, 0.3f};
  const float gate = static_cast<float>(note.length);
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Pad, note), out);
  Envelope env(shape, gate);
  Pcg32 rng(seed);
  // A "supersaw": five saws spread over +-14 cents, odd ones left, even ones right.
  constexpr int kVoices = 5;
  const float detune[kVoices] = {-14.0f, -6.0f, 0.0f, 6.5f, 13.5f};
  const float toLeft[kVoices] = {0.9f, 0.25f, 0.6f, 0.8f, 0.15f};
  Oscillator osc[kVoices];
  const float hz = MidiToHz(note.pitch);
  for (int v = 0; v < kVoices; ++v) {
    osc[v] = Oscillator(rng.Uniform());
    osc[v].SetFrequency(hz * Cents(detune[v]));
  }
  StateVariableFilter lowL, lowR;
  for (std::size_t n = span.first; n < span.end; ++n) {
    if ((n - span.first) % kControlBlock == 0) {
      const float fc = cutoff.At(note.time + static_cast<double>(n - span.first) * kInvRate);
      lowL.Set(fc, 0.75f);
      lowR.Set(fc * 1.03f, 0.75f);
    }
    float l = 0.0f, r = 0.0f;
    for (int v = 0; v < kVoices; ++v) {
      const float s = osc[v].Saw();
      l += s * toLeft[v];
      r += s * (1.0f - toLeft[v]);
    }
    const float e = env.Next() * note.velocity * 0.32f;
    out.left[n] += lowL.Low(l) * e;
    out.right[n] += lowR.Low(r) * e;
  }
}

void RenderLead(const Note& note, const Curve& cutoff, std::uint64_t seed, StereoBuffer& out) {
  const AdsrShape shape{0.006f, 0.3f, 0.78f, 0.09f};
  const float gate = static_cast<float>(note.length);
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Lead, note), out);
  Envelope env(shape, gate);
  Pcg32 rng(seed);
  Oscillator sawA(rng.Uniform()), sawB(rng.Uniform()), square(rng.Uniform());
  StateVariableFilter lowL, lowR;
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    if ((n - span.first) % kControlBlock == 0) {
      // Vibrato creeps in on held notes only, as a player would.
      const float vibDepth = t < 0.22f ? 0.0f : std::min(1.0f, (t - 0.22f) / 0.25f) * 0.16f;
      const float pitch = PitchAt(note, t, 0.05f) + vibDepth * FastSinTurns(5.6f * t);
      const float hz = MidiToHz(pitch);
      sawA.SetFrequency(hz * Cents(-7.0f));
      sawB.SetFrequency(hz * Cents(7.0f));
      square.SetFrequency(hz * 0.5f);
      const float fc = cutoff.At(note.time + t) * (0.7f + 1.1f * std::exp(-t / 0.14f));
      lowL.Set(fc, 1.1f);
      lowR.Set(fc, 1.1f);
    }
    const float a = sawA.Saw(), b = sawB.Saw(), sq = 0.4f * square.Square();
    const float e = env.Next() * note.velocity * 0.5f;
    out.left[n] += lowL.Low(0.75f * a + 0.35f * b + sq) * e;
    out.right[n] += lowR.Low(0.35f * a + 0.75f * b + sq) * e;
  }
}

void RenderArp(const Note& note, const Curve& cutoff, StereoBuffer& out) {
  const AdsrShape shape{0.001f, 0.13f, 0.0f, 0.05f};
  const float gate = static_cast<float>(note.length);
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Arp, note), out);
  Envelope env(shape, gate);
  Oscillator saw, square(0.25f);
  const float hz = MidiToHz(note.pitch);
  saw.SetFrequency(hz);
  square.SetFrequency(hz * Cents(5.0f));
  StateVariableFilter low;
  const PanGains pan = Pan(note.pan);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    if ((n - span.first) % kControlBlock == 0) {
      low.Set(cutoff.At(note.time + t) * (0.35f + 2.2f * std::exp(-t / 0.05f)), 1.6f);
    }
    const float s = low.Low(0.6f * saw.Saw() + 0.45f * square.Square()) * env.Next() *
                    note.velocity * 0.6f;
    out.left[n] += s * pan.left;
    out.right[n] += s * pan.right;
  }
}

void RenderStab(const Note& note, std::uint64_t seed, StereoBuffer& out) {
  const AdsrShape shape{0.002f, note.accent ? 0.5f : 0.32f, 0.0f, 0.2f};
  const float gate = static_cast<float>(note.length);
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Stab, note), out);
  Envelope env(shape, gate);
  Pcg32 rng(seed);
  Oscillator osc[3] = {Oscillator(rng.Uniform()), Oscillator(rng.Uniform()),
                       Oscillator(rng.Uniform())};
  const float hz = MidiToHz(note.pitch);
  osc[0].SetFrequency(hz * Cents(-11.0f));
  osc[1].SetFrequency(hz);
  osc[2].SetFrequency(hz * Cents(10.0f));
  StateVariableFilter lowL, lowR;
  const PanGains pan = Pan(note.pan);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    if ((n - span.first) % kControlBlock == 0) {
      const float fc = 700.0f + 9000.0f * std::exp(-t / (note.accent ? 0.2f : 0.12f));
      lowL.Set(fc, 1.2f);
      lowR.Set(fc * 1.04f, 1.2f);
    }
    const float a = osc[0].Saw(), b = osc[1].Saw(), c = osc[2].Saw();
    const float e = env.Next() * note.velocity * 0.4f;
    out.left[n] += lowL.Low(a + 0.6f * b + 0.2f * c) * e * pan.left;
    out.right[n] += lowR.Low(0.2f * a + 0.6f * b + c) * e * pan.right;
  }
}

void RenderBell(const Note& note, StereoBuffer& out) {
  const FrameSpan span = SpanOf(note, NoteTail(Instrument::Bell, note), out);
  const float hz = MidiToHz(note.pitch);
  float carrier = 0.0f, modulator = 0.0f, octave = 0.25f;
  const PanGains pan = Pan(note.pan);
  Decay brightness(0.25f), ring(0.9f), shimmer(0.3f);
  for (std::size_t n = span.first; n < span.end; ++n) {
    const float t = static_cast<float>(n - span.first) * kInvRate;
    // Ratio 3.5 gives the inharmonic shimmer of a struck bar; the index decays so the attack is
    // bright and the tail nearly pure.
    const float index = 0.35f + 2.4f * brightness.Next();
    modulator += 3.5f * hz * kInvRate;
    carrier += hz * kInvRate;
    octave += 2.0f * hz * kInvRate;
    modulator -= std::floor(modulator);
    carrier -= std::floor(carrier);
    octave -= std::floor(octave);
    const float m = FastSinTurns(modulator) * index / kTwoPi;
    float env = ring.Next();
    if (t < 0.002f) env *= t / 0.002f;
    if (t > 2.6f) env *= std::max(0.0f, 1.0f - (t - 2.6f) / 0.4f);
    const float s = (FastSinTurns(carrier + m) + 0.25f * FastSinTurns(octave) * shimmer.Next()) *
                    env * note.velocity * 0.5f;
    out.left[n] += s * pan.left;
    out.right[n] += s * pan.right;
  }
}

}  // namespace datagen::music
