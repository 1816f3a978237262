// The soundtrack generator: its building blocks on short buffers, then the whole piece once
// (length, headroom, even loudness, the accents on the pictures' moments, determinism) and its
// MP3 (decodes to exactly the rendered frames, no clipping after decoding).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "core/rng.h"
#include "music/analysis.h"
#include "music/delay.h"
#include "music/dsp.h"
#include "music/envelope.h"
#include "music/filters.h"
#include "music/harmony.h"
#include "music/limiter.h"
#include "music/music.h"
#include "music/oscillators.h"
#include "music/reverb.h"
#include "music/tempo_map.h"
#include "music/timeline.h"
#include "music/voices.h"
#include "support/decode_mp3.h"
#include "support/temp_files.h"

namespace music = datagen::music;

namespace {

// Every conversion between frames and seconds in these tests assumes this rate, and the soundtrack
// and MP3 checks expect the rendered and decoded audio to use it too.
constexpr int kRate = 44100;

// Each sample is computed from its absolute frame index, so the tone starts at phase zero with no
// drift. For example, at 441 Hz one period spans exactly 100 frames.
std::vector<float> Sine(float hz, float amplitude, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    out[static_cast<std::size_t>(i)] =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
  }
  return out;
}

template <typename Vector>
double RmsOf(const Vector& x, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Gain of a filter for a steady sine, measured after it has settled.
double LowPassGainDb(float cutoff, float q, float hz) {
  // Feeds half a second of a unit sine through the low-pass output and compares only the second
  // halves of output and input, so the filter's start-up transient is left out. Gain is 20·log10
  // of the RMS ratio, so a ratio of 0.707 reads about -3 dB.
  music::StateVariableFilter f;
  f.Set(cutoff, q);
  const std::vector<float> in = Sine(hz, 1.0f, kRate / 2);
  std::vector<float> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = f.Low(in[i]);
  return 20.0 * std::log10(RmsOf(out, in.size() / 2, in.size()) /
                           RmsOf(in, in.size() / 2, in.size()));
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  // A file that cannot be opened leaves the stream failed, and the iterators then yield an empty
  // vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 10 ms mean square of the mono mix starting at `seconds`, in dB.
double WindowDb(const music::Pcm& pcm, double seconds, double length = 0.01) {
  // The default length gives the 10 ms window, and the hit check passes 0.02 to get a 20 ms window
  // that starts exactly on the moment.
  return music::RmsDb(pcm, seconds, seconds + length);
}

// The whole piece takes a few seconds to render; tests in one process share it.
const music::Pcm& Soundtrack() {
  // A function-local static is built once, on first use, so every later caller in the process
  // reads the same render. The determinism test relies on this to compare a fresh render with it.
  static const music::Pcm pcm = music::SynthesiseSoundtrack();
  return pcm;
}

}  // namespace

// ---- building blocks ----

TEST(MusicRngTest, SameSeedSameSequenceOtherSeedOtherSequence) {
  // a and b share a seed and must agree on every draw, while c must differ at least once in 1000
  // draws. Uniform is drawn from both a and b so that they stay in step.
  datagen::Pcg32 a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    differs |= x != c.Next();
    const float u = a.Uniform();
    b.Uniform();
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_NE(datagen::MixSeed(1, 2), datagen::MixSeed(2, 1));
}

TEST(MusicBufferTest, NewBuffersAreSilentSmallOrLarge) {
  // The largest size, 3,000,000 frames, is about 68 s at 44.1 kHz, which checks that long buffers
  // are zeroed as well as short ones.
  for (std::size_t frames : {std::size_t{10}, std::size_t{100000}, std::size_t{3000000}}) {
    music::StereoBuffer a(frames);
    ASSERT_EQ(a.Frames(), frames);
    EXPECT_TRUE(std::all_of(a.left.begin(), a.left.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(std::all_of(a.right.begin(), a.right.end(), [](float v) { return v == 0.0f; }));
    // Writing the last sample and reading it back through a copy shows the channel really holds
    // Frames() elements.
    a.left.back() = 1.0f;  // writable to the end
    music::Samples copy = a.left;
    EXPECT_EQ(copy.back(), 1.0f);
  }
}

TEST(MusicOscillatorTest, SawWrapsOncePerPeriodAndStaysBounded) {
  music::Oscillator osc;
  // 441 Hz at 44100 frames per second gives exactly 100 frames per period, so one second holds 441
  // rising crossings. A mean near zero shows the ramp has no DC offset.
  osc.SetFrequency(441.0f);
  int wraps = 0;  // upward zero crossings: one per period, on the rising ramp
  float previous = osc.Saw(), lo = previous, hi = previous;
  double sum = previous;
  for (int i = 1; i < kRate; ++i) {
    const float v = osc.Saw();
    if (previous < 0.0f && v >= 0.0f) ++wraps;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    previous = v;
  }
  EXPECT_NEAR(wraps, 441, 1);
  EXPECT_GT(hi, 0.9f);
  EXPECT_LT(lo, -0.9f);
  EXPECT_LT(hi, 1.2f);
  EXPECT_GT(lo, -1.2f);
  EXPECT_NEAR(sum / kRate, 0.0, 0.01);
}

TEST(MusicOscillatorTest, FastSineIsCloseToTheRealOne) {
  for (int i = 0; i <= 1000; ++i) {
    // Phases run from -1 to 2 turns, so the check covers negative phases and phases past one full
    // turn, not just [0, 1).
    const float phase = static_cast<float>(i) / 1000.0f * 3.0f - 1.0f;
    EXPECT_NEAR(music::FastSinTurns(phase), std::sin(2.0 * std::numbers::pi * phase), 0.002) << phase;
  }
}

TEST(MusicFilterTest, LowPassKeepsTheBassAndRemovesTheTreble) {
  // 60 Hz sits well below the 500 Hz cutoff and should pass at about 0 dB, while 8 kHz is four
  // octaves above it. At the cutoff itself, with Q 0.707, the test expects the -3 dB point.
  EXPECT_NEAR(LowPassGainDb(500.0f, 0.707f, 60.0f), 0.0, 0.5);
  EXPECT_LT(LowPassGainDb(500.0f, 0.707f, 8000.0f), -40.0);
  EXPECT_NEAR(LowPassGainDb(500.0f, 0.707f, 500.0f), -3.0, 0.5);
  // A resonant setting rings at its cutoff.
  EXPECT_GT(LowPassGainDb(1000.0f, 8.0f, 1000.0f), 15.0);
}

TEST(MusicFilterTest, HighPassRemovesTheBass) {
  music::StateVariableFilter f;
  // The output is required to fall below 1% of the input RMS, that is under -40 dB, for a tone
  // more than four octaves under the cutoff.
  f.Set(2000.0f, 0.707f);
  const std::vector<float> in = Sine(100.0f, 1.0f, kRate / 2);
  std::vector<float> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = f.High(in[i]);
  EXPECT_LT(RmsOf(out, in.size() / 2, in.size()), 0.01 * RmsOf(in, in.size() / 2, in.size()));
}

TEST(MusicEnvelopeTest, AttackSustainAndReleaseHaveTheirShape) {
  // The test expects the peak right after 0.01 s and the level 0.5 by 0.49 s. After the 0.5 s
  // given to the envelope, it expects a fall to 0.5·e⁻¹ within a further 0.1 s. It also expects
  // the level to be under 1.1e-3 by Length(shape, 0.5).
  const music::AdsrShape shape{0.01f, 0.05f, 0.5f, 0.1f};
  music::Envelope env(shape, 0.5f);
  std::vector<float> v;
  for (int i = 0; i < 2 * kRate; ++i) v.push_back(env.Next());
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 1.0f, 1e-6f);
  EXPECT_NEAR(v[static_cast<std::size_t>(0.0101 * kRate)], 1.0f, 0.01f);  // top after attack
  EXPECT_NEAR(v[static_cast<std::size_t>(0.49 * kRate)], 0.5f, 0.01f);    // sustain
  EXPECT_NEAR(v[static_cast<std::size_t>(0.6 * kRate)], 0.5f * std::exp(-1.0f), 0.02f);
  const auto end = static_cast<std::size_t>(music::Envelope::Length(shape, 0.5f) * kRate);
  EXPECT_LT(v[end], 1.1e-3f);
  EXPECT_TRUE(env.Finished());
}

TEST(MusicVoiceTest, EveryVoiceSoundsAndDiesAwayWithinItsSpan) {
  using music::Instrument;
  const Instrument all[] = {
      Instrument::Kick,  Instrument::Clap,   Instrument::Snare, Instrument::ClosedHat,
      Instrument::OpenHat, Instrument::Crash, Instrument::Tom,  Instrument::Impact,
      Instrument::Riser, Instrument::Swell,  Instrument::Bass,  Instrument::Acid,
      Instrument::Sub,   Instrument::Pad,    Instrument::Lead,  Instrument::Arp,
      Instrument::Stab,  Instrument::Bell};
  for (Instrument instrument : all) {
    // This relies on the enum order: Bass and every instrument after it take a pitch, while the
    // ones before it are unpitched.
    const bool pitched = instrument >= Instrument::Bass;
    music::Track track;
    track.instrument = instrument;
    track.tone.Add(0.0, 2000.0f);
    music::Note note;
    note.time = 0.1;
    note.length = 0.5;
    note.pitch = pitched ? 57.0f : 0.0f;
    // The buffer is 6 s long, and the assertion below requires each note's start plus its tail to
    // end inside it.
    music::StereoBuffer out(6 * kRate);
    music::RenderNote(track, note, 99, out);
    const std::size_t end = music::SecondsToFrames(note.time + music::NoteTail(instrument, note));
    ASSERT_LT(end, out.Frames());
    // Risers and swells snap off on the beat by design, over a few milliseconds.
    const bool sweep = instrument == Instrument::Riser || instrument == Instrument::Swell;
    // At 44.1 kHz, 88 frames is about 2 ms and 8 frames about 0.18 ms. These are the stretches
    // just before the span's end that must already be near silence.
    const std::size_t tail = sweep ? 8 : 88;
    float peak = 0.0f, last = 0.0f, after = 0.0f;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
      const float v = std::max(std::fabs(out.left[i]), std::fabs(out.right[i]));
      peak = std::max(peak, v);
      // last is the loudest sample in the final tail frames before end, and after is the loudest
      // from end on, which must be exactly zero.
      if (i + tail >= end && i < end) last = std::max(last, v);
      if (i >= end) after = std::max(after, v);
    }
    const int id = static_cast<int>(instrument);
    EXPECT_GT(peak, 0.05f) << "instrument " << id << " is silent";
    EXPECT_LT(peak, 4.0f) << "instrument " << id;
    EXPECT_LT(last, (sweep ? 0.05f : 0.01f) * peak) << "instrument " << id << " is cut off while sounding";
    EXPECT_EQ(after, 0.0f) << "instrument " << id << " writes past its span";
    if (!sweep) {
      // Everything but the sweeps starts at once.
      float early = 0.0f;
      // Only the left channel's first 50 ms after the note starts at 0.1 s is examined.
      for (std::size_t i = music::SecondsToFrames(0.1); i < music::SecondsToFrames(0.15); ++i) {
        early = std::max(early, std::fabs(out.left[i]));
      }
      EXPECT_GT(early, 0.02f * peak) << "instrument " << id << " starts late";
    }
  }
}

TEST(MusicTempoTest, AnchorsMapBothWaysAndTheTempoStaysNear142) {
  const music::TempoMap tempo = music::SoundtrackTempo();
  const auto& anchors = tempo.Anchors();
  ASSERT_GE(anchors.size(), 3u);
  for (const auto& a : anchors) {
    // Each anchor must round-trip both ways, beat to seconds and back, within 1e-9.
    EXPECT_NEAR(tempo.SecondsAt(a.beat), a.seconds, 1e-9);
    EXPECT_NEAR(tempo.BeatAt(a.seconds), a.beat, 1e-9);
  }
  // The tempo is sampled every sixteenth up to kFadeStart, and seconds must grow strictly at every
  // step, so the map is invertible. The 138–146 BPM band applies only before 168.75 s.
  for (double beat = 0.0; tempo.SecondsAt(beat) < music::kFadeStart; beat += 0.25) {
    const double bpm = tempo.BeatsPerMinuteAt(beat);
    // The last bar and a half before the final chord slows down on purpose.
    if (tempo.SecondsAt(beat) < 168.75) {
      EXPECT_GT(bpm, 138.0) << "beat " << beat;
      EXPECT_LT(bpm, 146.0) << "beat " << beat;
    }
    EXPECT_GT(tempo.SecondsAt(beat + 0.25), tempo.SecondsAt(beat));
  }
}

TEST(MusicTempoTest, SceneChangesAndFlashesFallOnTheGrid) {
  const music::TempoMap tempo = music::SoundtrackTempo();
  // Each scene change is an anchor of the tempo map, where a section of the score begins.
  for (double s : music::kSceneChanges) {
    // The seconds are compared with ==, so each scene-change constant must equal an anchor's
    // seconds exactly, not just nearly.
    const bool anchored = std::any_of(tempo.Anchors().begin(), tempo.Anchors().end(),
                                      [&](const music::TempoAnchor& a) { return a.seconds == s; });
    EXPECT_TRUE(anchored) << s << " s";
  }
  std::vector<double> moments(music::kSceneChanges.begin(), music::kSceneChanges.end());
  moments.insert(moments.end(), music::kAccents.begin(), music::kAccents.end());
  for (double s : moments) {
    // Four sixteenths make a beat, so a moment on the grid gives a whole number here, within 1e-6.
    const double sixteenths = tempo.BeatAt(s) * 4.0;
    EXPECT_NEAR(sixteenths, std::round(sixteenths), 1e-6) << s << " s is off the grid";
  }
}

TEST(MusicHarmonyTest, ChordsAreVoicedCloseAndTheBassSitsLow) {
  // The expected voicings take the chord tones at or above the given floor, inclusive. For Am
  // above 55 that gives A 57, C 60, E 64, and for G it gives G 55 itself.
  EXPECT_EQ(music::VoiceChord(music::chords::Am(), 55), (std::vector<int>{57, 60, 64}));
  EXPECT_EQ(music::VoiceChord(music::chords::G(), 55), (std::vector<int>{55, 59, 62}));
  for (const music::Chord& c : {music::chords::Am(), music::chords::F(), music::chords::C(),
                                music::chords::G(), music::chords::E(), music::chords::Dm()}) {
    // The bass root must lie between 31 and 42 inclusive, and root % 12 must equal c.root, so
    // c.root is read as a pitch class.
    const int root = music::BassRoot(c);
    EXPECT_GE(root, 31);
    EXPECT_LE(root, 42);
    EXPECT_EQ(root % 12, c.root);
    const std::vector<int> ladder = music::ChordLadder(c, 69, 8);
    ASSERT_EQ(ladder.size(), 8u);
    EXPECT_TRUE(std::is_sorted(ladder.begin(), ladder.end()));
  }
  EXPECT_TRUE(music::chords::E().major());
  EXPECT_FALSE(music::chords::Am().major());
}

TEST(MusicLimiterTest, NothingPassesTheCeilingAndQuietAudioIsUntouched) {
  music::StereoBuffer loud(kRate);
  datagen::Pcg32 rng(7);
  for (std::size_t i = 0; i < loud.Frames(); ++i) {
    // i / 4410 switches every 100 ms, alternating noise bursts of amplitude 3.0 and 0.2, so the
    // limiter must both clamp hard and recover.
    const float burst = (i / 4410) % 2 == 0 ? 3.0f : 0.2f;
    loud.left[i] = burst * rng.Bipolar();
    loud.right[i] = burst * rng.Bipolar();
  }
  const music::LimiterSettings settings;
  const music::LimiterStats stats = music::ApplyLimiter(settings, loud);
  for (std::size_t i = 0; i < loud.Frames(); ++i) {
    // The limited output may exceed the ceiling only by a 1e-5 tolerance on any sample of either
    // channel.
    ASSERT_LE(std::fabs(loud.left[i]), settings.ceiling + 1e-5f) << i;
    ASSERT_LE(std::fabs(loud.right[i]), settings.ceiling + 1e-5f) << i;
  }
  EXPECT_GT(stats.maxReductionDb, 8.0f);

  music::StereoBuffer quiet(kRate);
  const std::vector<float> tone = Sine(440.0f, 0.5f, kRate);
  quiet.left.assign(tone.begin(), tone.end());
  quiet.right.assign(tone.begin(), tone.end());
  // A 0.5 sine must come back bit-identical with zero reduction, so the default ceiling has to sit
  // above 0.5.
  const music::LimiterStats none = music::ApplyLimiter(settings, quiet);
  EXPECT_EQ(none.maxReductionDb, 0.0f);
  EXPECT_TRUE(std::equal(tone.begin(), tone.end(), quiet.left.begin()));
}

TEST(MusicReverbTest, AnImpulseBecomesADecayingStereoTail) {
  music::StereoBuffer wet(3 * kRate);
  wet.left[100] = 1.0f;
  wet.right[100] = 1.0f;
  music::ApplyReverb(music::ReverbSettings{}, wet);
  // The impulse is at frame 100. The early window is 0.25–0.5 s and the late one 2–2.5 s, and a
  // factor of 10 in RMS is 20 dB.
  const double early = RmsOf(wet.left, kRate / 4, kRate / 2);
  const double late = RmsOf(wet.left, 2 * kRate, 5 * kRate / 2);
  EXPECT_GT(early, 1e-4);
  EXPECT_GT(early, 10.0 * late);  // a 2.6 s hall loses well over 20 dB in 1.75 s
  // Left and right must differ somewhere, so the tail is stereo rather than one signal copied to
  // both sides.
  EXPECT_FALSE(std::equal(wet.left.begin(), wet.left.end(), wet.right.begin()));
  for (float v : wet.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(MusicDelayTest, EchoesPingPongAndFade) {
  music::Samples send(2 * kRate);
  send[0] = 1.0f;
  const music::DelaySettings settings;
  music::StereoBuffer echoes(send.size());
  music::ApplyDelay(settings, send, echoes);
  const std::size_t d = music::SecondsToFrames(settings.seconds);
  // peakNear takes the loudest sample in the 64 frames from at, which leaves a little slack around
  // each expected echo position.
  auto peakNear = [&](const music::Samples& ch, std::size_t at) {
    float p = 0.0f;
    for (std::size_t i = at; i < at + 64; ++i) p = std::max(p, std::fabs(ch[i]));
    return p;
  };
  EXPECT_GT(peakNear(echoes.left, d), 0.05f);        // first repeat on the left
  EXPECT_LT(peakNear(echoes.right, d), 1e-6f);
  EXPECT_GT(peakNear(echoes.right, 2 * d), 0.01f);   // then on the right
  EXPECT_LT(peakNear(echoes.right, 2 * d), peakNear(echoes.left, d));
  EXPECT_LT(peakNear(echoes.left, 3 * d), peakNear(echoes.left, d));
}

TEST(MusicMp3Test, AToneComesBackWithExactlyItsLength) {
  music::Pcm pcm;
  // That is 88323 frames, about 2.0028 s. The right channel is the left one inverted.
  const int frames = 2 * kRate + 123;  // not a whole number of MP3 frames
  const std::vector<float> tone = Sine(440.0f, 0.5f, frames);
  for (float v : tone) {
    pcm.interleavedStereo.push_back(v);
    pcm.interleavedStereo.push_back(-v);
  }
  const std::string path = test_support::TempPath("tone.mp3");
  std::string error;
  ASSERT_TRUE(music::WriteMp3(pcm, path, error)) << error;

  const std::vector<unsigned char> bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 400u);
  const std::string head(bytes.begin(), bytes.begin() + 400);
  EXPECT_NE(head.find("Info"), std::string::npos) << "no Info tag in the first frame";
  EXPECT_NE(head.find("LAME"), std::string::npos);
  // 192 kbit/s for 2 s, give or take a frame and the tag.
  EXPECT_NEAR(static_cast<double>(bytes.size()), 192000.0 / 8.0 * frames / kRate, 2000.0);

  const test_support::Decoded d = test_support::DecodeMp3(path);
  std::remove(path.c_str());
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.rate, kRate);
  ASSERT_EQ(d.channels, 2);
  // Exactly 2 × frames samples must come back, so the encoder's delay and padding have to be
  // trimmed, not left as extra silence.
  ASSERT_EQ(d.samples.size(), static_cast<std::size_t>(2 * frames));
  // Sample-aligned: the decoded left channel matches the tone in the middle of the file.
  double error2 = 0.0, signal2 = 0.0;
  for (int i = kRate / 2; i < kRate; ++i) {
    // Decoded samples are 16-bit, so the tone is scaled by 32767. Even indices hold the left
    // channel, and the 1% error-energy bound amounts to more than 20 dB signal-to-noise.
    const double ref = tone[static_cast<std::size_t>(i)] * 32767.0;
    const double got = d.samples[static_cast<std::size_t>(2 * i)];
    error2 += (got - ref) * (got - ref);
    signal2 += ref * ref;
  }
  EXPECT_LT(error2, 0.01 * signal2);
}

TEST(MusicMp3Test, AnUnwritablePathIsReported) {
  music::Pcm pcm;
  // Two channels of 4410 frames hold 0.1 s of silence. Only the unwritable path should make this
  // write fail.
  pcm.interleavedStereo.assign(2 * 4410, 0.0f);
  std::string error;
  EXPECT_FALSE(music::WriteMp3(pcm, "/nonexistent-dir/x/Demo.mp3", error));
  EXPECT_FALSE(error.empty());
}

TEST(MusicPanelTest, HasTheAskedSizeAndMarksTheSceneChanges) {
  music::Pcm pcm;
  const std::vector<float> tone = Sine(1000.0f, 0.3f, 20 * kRate);
  for (float v : tone) {
    pcm.interleavedStereo.push_back(v);
    pcm.interleavedStereo.push_back(v);
  }
  const int w = 400, h = 120;
  const music::RgbImage img = music::DrawMusicPanel(pcm, w, h);
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  ASSERT_EQ(img.rgb.size(), static_cast<std::size_t>(w * h * 3));
  auto pixel = [&](int x, int y) { return &img.rgb[(static_cast<std::size_t>(y) * w + x) * 3]; };
  // 13.65 s of 20 s: a cyan line (blue and green well above red) down the panel.
  const int x = static_cast<int>(std::lround(13.65 / 20.0 * w - 0.5));
  const std::uint8_t* line = pixel(x, h * 3 / 4);
  EXPECT_GT(line[2], line[0] + 60);
  EXPECT_GT(line[1], line[0] + 60);
  // The tone's row is brighter than a row far below it.
  const double rowOf1k = (1.0 - std::log(1000.0 / 30.0) / std::log(16000.0 / 30.0)) * h;
  const std::uint8_t* toneRow = pixel(w / 4, static_cast<int>(rowOf1k));
  const std::uint8_t* lowRow = pixel(w / 4, h - 3);
  EXPECT_GT(toneRow[0] + toneRow[1], lowRow[0] + lowRow[1] + 100);
  // A zero width must yield an empty image rather than fail.
  EXPECT_EQ(music::DrawMusicPanel(pcm, 0, 10).rgb.size(), 0u);
}

// ---- the whole piece ----

namespace {


void ExpectLengthAndHeadroom(const music::Pcm& pcm) {
  EXPECT_EQ(pcm.sampleRate, kRate);
  // Interleaved stereo must hold a whole number of frames, so its size must be even.
  ASSERT_EQ(pcm.interleavedStereo.size() % 2, 0u);
  EXPECT_GE(music::DurationSeconds(pcm), 175.0);
  float peak = 0.0f;
  for (float v : pcm.interleavedStereo) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::fabs(v));
  }
  // 0.82 is about -1.7 dB below full scale.
  EXPECT_LT(peak, 0.82f);  // close to 2 dB of headroom for the encoder
  EXPECT_GT(peak, 0.7f);   // and not timid either
}

void ExpectEvenLoudness(const music::Pcm& pcm) {
  std::vector<double> edges = {0.0};
  edges.insert(edges.end(), music::kSceneChanges.begin(), music::kSceneChanges.end());
  std::vector<double> levels;
  // Scenes run from 0 to the first scene change and then between consecutive changes, so audio
  // after the last change is not measured here.
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    levels.push_back(music::RmsDb(pcm, edges[i], edges[i + 1]));
  }
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  // With an even count, size / 2 picks the upper of the two middle levels.
  const double median = sorted[sorted.size() / 2];
  EXPECT_GT(median, -18.0);
  EXPECT_LT(median, -10.0);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_NEAR(levels[i], median, 6.0) << "scene from " << edges[i] << " s";
  }
  // No stretch of a second inside the show falls silent.
  for (double s = 0.5; s + 1.0 < music::kFadeStart; s += 1.0) {
    EXPECT_GT(music::RmsDb(pcm, s, s + 1.0), -30.0) << "at " << s << " s";
  }
}

void ExpectHitsOnTheFlashesAndSceneChanges(const music::Pcm& pcm) {
  std::vector<double> moments(music::kSceneChanges.begin(), music::kSceneChanges.end());
  moments.insert(moments.end(), music::kAccents.begin(), music::kAccents.end());
  for (double t : moments) {
    // The loudest 10 ms within 50 ms of the moment clearly rises above what came just before.
    double peak = -300.0;
    // 10 ms windows start every 2.5 ms from 50 ms before the moment up to 40 ms after it, so the
    // last one ends 50 ms after it.
    for (double s = t - 0.05; s <= t + 0.05 - 0.01; s += 0.0025) peak = std::max(peak, WindowDb(pcm, s));
    // The reference is the 50 ms that end 10 ms before the moment, so the hit's own attack is kept
    // out of it.
    const double before = music::RmsDb(pcm, t - 0.06, t - 0.01);
    EXPECT_GT(peak - before, 3.0) << "no hit at " << t << " s";
    // And the rise starts on time, not somewhere else in the window.
    EXPECT_GT(WindowDb(pcm, t, 0.02) - before, 3.0) << "hit late or early at " << t << " s";
  }
}

void ExpectFadeAfterTheShow(const music::Pcm& pcm) {
  // The music must still be playing at 171.5 s, must drop at least 12 dB between 172 s and 174.5
  // s, and its final 0.3 s must be under -90 dB.
  EXPECT_GT(music::RmsDb(pcm, 171.5, 172.0), -20.0);
  EXPECT_LT(music::RmsDb(pcm, 174.5, 175.0), music::RmsDb(pcm, 172.0, 172.5) - 12.0);
  const double duration = music::DurationSeconds(pcm);
  EXPECT_LT(music::RmsDb(pcm, duration - 0.3, duration), -90.0);
}


void ExpectMp3DecodesToTheWholePieceWithoutClipping(const music::Pcm& pcm) {
  const std::string path = test_support::TempPath("Demo.mp3");
  std::string error;
  ASSERT_TRUE(music::WriteMp3(pcm, path, error)) << error;
  const test_support::Decoded d = test_support::DecodeMp3(path);
  std::remove(path.c_str());
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.channels, 2);
  EXPECT_EQ(d.rate, kRate);
  // Exactly the rendered frames: the show's clock reads the same seconds as the score.
  EXPECT_EQ(d.samples.size(), pcm.interleavedStereo.size());
  EXPECT_GE(static_cast<double>(d.samples.size() / 2) / kRate, 175.0);
  short peak = 0;
  for (short s : d.samples) peak = std::max<short>(peak, static_cast<short>(std::abs(s)));
  // 0.93 of full scale is 30473, about -0.63 dB.
  EXPECT_LT(peak, 0.93 * 32767) << "the decoded MP3 comes within 0.6 dB of full scale";
  // The first drop is where the score put it, to the sample.
  const std::size_t at = music::SecondsToFrames(20.15);
  double best = -1.0;
  long bestLag = 0;
  // Cross-correlates the rendered and decoded left channels over ±2000 frames around 20.15 s, at
  // lags from -200 to 200 frames. The largest raw dot product must fall at lag zero.
  for (long lag = -200; lag <= 200; ++lag) {
    double dot = 0.0;
    for (std::size_t i = at - 2000; i < at + 2000; ++i) {
      dot += pcm.interleavedStereo[2 * i] *
             static_cast<double>(d.samples[2 * static_cast<std::size_t>(static_cast<long>(i) + lag)]);
    }
    if (dot > best) {
      best = dot;
      bestLag = lag;
    }
  }
  EXPECT_EQ(bestLag, 0);
}

}  // namespace

// One render serves every check of the piece (a render takes a few seconds).
TEST(MusicSoundtrackTest, TheWholePieceFitsTheShow) {
  // Each SCOPED_TRACE below labels any failure with the group of checks it came from.
  const music::Pcm& pcm = Soundtrack();
  {
    SCOPED_TRACE("length and headroom");
    ExpectLengthAndHeadroom(pcm);
  }
  {
    SCOPED_TRACE("loudness per scene");
    ExpectEvenLoudness(pcm);
  }
  {
    SCOPED_TRACE("hits on the pictures' moments");
    ExpectHitsOnTheFlashesAndSceneChanges(pcm);
  }
  {
    SCOPED_TRACE("fade-out");
    ExpectFadeAfterTheShow(pcm);
  }
  {
    SCOPED_TRACE("MP3");
    ExpectMp3DecodesToTheWholePieceWithoutClipping(pcm);
  }
}

TEST(MusicSoundtrackTest, RenderingTwiceGivesTheSameSamples) {
  // memcmp compares bytes, so every float of the fresh render must match the cached one bit for
  // bit, not just approximately.
  const music::Pcm again = music::SynthesiseSoundtrack();
  const music::Pcm& first = Soundtrack();
  ASSERT_EQ(again.interleavedStereo.size(), first.interleavedStereo.size());
  EXPECT_EQ(std::memcmp(again.interleavedStereo.data(), first.interleavedStereo.data(),
                        first.interleavedStereo.size() * sizeof(float)),
            0);
}

