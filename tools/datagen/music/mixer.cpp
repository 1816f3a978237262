#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "core/rng.h"

#include "delay.h"
#include "filters.h"
#include "limiter.h"
#include "reverb.h"
#include "sidechain.h"
#include "voices.h"

namespace datagen::music {

namespace {

struct Buses {
  explicit Buses(std::size_t frames) : dry(frames), hall(frames), echo(frames), scratch(frames) {}
  StereoBuffer dry, hall;
  Samples echo;  // the echo takes a mono feed
  StereoBuffer scratch;     // one track at a time
};

// The sounds that make an accent; everything else steps back around it.
bool IsAccentVoice(Instrument instrument) {
  return instrument == Instrument::Impact || instrument == Instrument::Crash ||
         instrument == Instrument::Stab;
}

// Renders a track into `out` (silent on entry) and returns the frame ranges it may have
// touched, sorted and merged: sparse tracks (crashes, risers, the bell) are then mixed only
// where they sound.
std::vector<FrameSpan> RenderTrack(const Track& track, std::size_t trackIndex, StereoBuffer& out) {
  std::vector<FrameSpan> spans;
  for (std::size_t i = 0; i < track.notes.size(); ++i) {
    const Note& note = track.notes[i];
    spans.push_back(SpanOf(note, NoteTail(track.instrument, note), out));
    RenderNote(track, note, MixSeed(trackIndex + 1, i + 1), out);
  }
  std::sort(spans.begin(), spans.end(),
            [](const FrameSpan& a, const FrameSpan& b) { return a.first < b.first; });
  std::vector<FrameSpan> merged;
  for (const FrameSpan& s : spans) {
    if (!merged.empty() && s.first <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, s.end);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

void RenderGroup(const Score& score, const std::vector<std::size_t>& group,
                 const BlockCurve& pump, const BlockCurve& accent, Buses& buses) {
  for (std::size_t t : group) {
    const Track& track = score.tracks[t];
    const PanGains pan = Pan(track.pan);
    const float accentDepth = IsAccentVoice(track.instrument) ? 0.0f : kAccentDuck;
    for (const FrameSpan& span : RenderTrack(track, t, buses.scratch)) {
      for (std::size_t n = span.first; n < span.end; ++n) {
        const float g = track.gain * (1.0f - track.duck * pump.At(n)) *
                        (1.0f - accentDepth * accent.At(n));
        const float l = buses.scratch.left[n] * g * pan.left;
        const float r = buses.scratch.right[n] * g * pan.right;
        buses.dry.left[n] += l;
        buses.dry.right[n] += r;
        buses.hall.left[n] += l * track.reverbSend;
        buses.hall.right[n] += r * track.reverbSend;
        buses.echo[n] += 0.5f * (l + r) * track.delaySend;
        buses.scratch.left[n] = 0.0f;
        buses.scratch.right[n] = 0.0f;
      }
    }
  }
}

// A rough cost of rendering a track, to share the work evenly between the two threads.
double RenderCost(const Track& track) {
  double weight = 1.0;
  switch (track.instrument) {
    case Instrument::Pad: weight = 4.0; break;
    case Instrument::Stab:
    case Instrument::Crash: weight = 3.0; break;
    case Instrument::ClosedHat:
    case Instrument::OpenHat:
    case Instrument::Lead:
    case Instrument::Bell: weight = 2.0; break;
    default: break;
  }
  double seconds = 0.0;
  for (const Note& note : track.notes) seconds += NoteTail(track.instrument, note);
  return weight * seconds;
}

double RmsDb(const StereoBuffer& audio, double from, double to) {
  const std::size_t a = std::min(audio.Frames(), SecondsToFrames(from));
  const std::size_t b = std::min(audio.Frames(), SecondsToFrames(to));
  double sum = 0.0;
  for (std::size_t n = a; n < b; ++n) {
    sum += static_cast<double>(audio.left[n]) * audio.left[n] +
           static_cast<double>(audio.right[n]) * audio.right[n];
  }
  const double meanSquare = b > a ? sum / (2.0 * static_cast<double>(b - a)) : 0.0;
  return 10.0 * std::log10(meanSquare + 1e-20);
}

void Add(StereoBuffer& into, const StereoBuffer& from, float gain = 1.0f) {
  for (std::size_t n = 0; n < into.Frames(); ++n) {
    into.left[n] += gain * from.left[n];
    into.right[n] += gain * from.right[n];
  }
}

}  // namespace

StereoBuffer MixScore(const Score& score, MixReport* report) {
  const std::size_t frames = SecondsToFrames(score.lengthSeconds);
  const BlockCurve pump = PumpCurve(score, frames);
  const BlockCurve accent = AccentCurve(score, frames);

  // Greedy split by cost, in track order: the same split on every run.
  std::vector<std::size_t> groups[2];
  double load[2] = {0.0, 0.0};
  for (std::size_t t = 0; t < score.tracks.size(); ++t) {
    if (score.tracks[t].notes.empty()) continue;
    const int g = load[0] <= load[1] ? 0 : 1;
    groups[g].push_back(t);
    load[g] += RenderCost(score.tracks[t]);
  }
  Buses main(frames);
  {
    Buses second(frames);
    std::thread helper([&] { RenderGroup(score, groups[1], pump, accent, second); });
    RenderGroup(score, groups[0], pump, accent, main);
    helper.join();
    Add(main.dry, second.dry);
    Add(main.hall, second.hall);
    for (std::size_t n = 0; n < frames; ++n) main.echo[n] += second.echo[n];
  }

  StereoBuffer& echoes = main.scratch;  // free again: the echoes go there
  ApplyDelay(DelaySettings{}, main.echo, echoes);
  main.echo = Samples();
  Add(main.dry, echoes);
  Add(main.hall, echoes, 0.3f);  // the echoes sit in the same hall as everything else
  echoes = StereoBuffer();
  ApplyReverb(ReverbSettings{}, main.hall);

  // A gentle low cut (~22 Hz) removes the offset and rumble nobody hears but the limiter would.
  StereoBuffer& out = main.dry;
  OnePole dcL, dcR;
  dcL.SetLowPass(22.0f);
  dcR.SetLowPass(22.0f);
  for (std::size_t n = 0; n < frames; ++n) {
    out.left[n] = dcL.High(out.left[n] + main.hall.left[n]);
    out.right[n] = dcR.High(out.right[n] + main.hall.right[n]);
  }
  main.hall = StereoBuffer();

  // Normalise the loudness of the full band (the first drop to the end of the show).
  const double bodyDb = RmsDb(out, 20.15, score.fadeStart);
  const float normalise = DbToGain(static_cast<float>(kTargetRmsDb - bodyDb));
  for (std::size_t n = 0; n < frames; ++n) {
    out.left[n] *= normalise;
    out.right[n] *= normalise;
  }
  const LimiterStats limited = ApplyLimiter(LimiterSettings{}, out);

  // Raised-cosine fade after the show, then silence to the end of the file.
  const std::size_t fadeFrom = SecondsToFrames(score.fadeStart);
  const std::size_t fadeTo = std::min(frames, SecondsToFrames(score.fadeEnd));
  for (std::size_t n = fadeFrom; n < frames; ++n) {
    float g = 0.0f;
    if (n < fadeTo) {
      const float x = static_cast<float>(n - fadeFrom) / static_cast<float>(fadeTo - fadeFrom);
      g = 0.5f * (1.0f + std::cos(kPi * x));
    }
    out.left[n] *= g;
    out.right[n] *= g;
  }

  if (report != nullptr) {
    report->normaliseGainDb = GainToDb(normalise);
    report->limiterReductionDb = limited.maxReductionDb;
    report->limiterMeanReductionDb = limited.meanReductionDb;
    report->limiterFractionOver3Db = limited.fractionOver3Db;
    float peak = 0.0f;
    for (std::size_t n = 0; n < frames; ++n) {
      peak = std::max(peak, std::max(std::fabs(out.left[n]), std::fabs(out.right[n])));
    }
    report->peak = peak;
  }
  return std::move(out);
}

}  // namespace datagen::music
