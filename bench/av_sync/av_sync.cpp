// How far the music position that picks each frame is from the sound leaving the server, and
// whether that sound is the soundtrack without a break.
//
// Records the default PulseAudio server's null sink (its monitor) for a while, noting the
// monotonic time of every read, while the show plays with MORVANE_POSITION_LOG set. The sink
// plays at the monotonic clock's rate, so recorded frame r left the server at T0 + r / rate,
// where T0 is the earliest that any read allows (a read can only come after its samples). The
// recording is the soundtrack sample for sample (the sound-server test checks that), so the
// frame of music heard at time t is known, and each logged position is compared with it.
//
// Breaks are counted the same way for any player, so a reference player (pacat of the decoded
// music, without positions: POSITION_LOG "-") is the control for the show.
//
//   av_sync MUSIC.mp3 POSITION_LOG SECONDS [FRAGMENT_MS]   (PULSE_SERVER names the server)
//   av_sync --decode MUSIC.mp3 RAW_FILE        the music as raw 16-bit stereo at 44.1 kHz
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "support/decode_mp3.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kReadFrames = kRate / 100;  // 10 ms a read
// What the server sends the recorder at a time, unless told: 10 ms. PipeWire's PulseAudio
// service, asked for that, now and then repeats 256 frames (one graph cycle) in what it records,
// whatever plays; av_sync.sh asks it for 40 ms.
constexpr int kDefaultFragmentMilliseconds = 10;
constexpr double kNanoseconds = 1e9;
// Positions from the first second of sound are left out: the device is still filling up.
constexpr double kSettleSeconds = 1.0;

struct Read {
  double seconds;          // monotonic, just after the read returned
  std::int64_t framesEnd;  // frames recorded up to the end of this read
};

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / kNanoseconds;
}

bool Record(double seconds, int fragmentMilliseconds, std::vector<short>& samples,
            std::vector<Read>& reads) {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, kChannels};
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize =
      static_cast<std::uint32_t>(kRate * fragmentMilliseconds / 1000 * kChannels) * sizeof(short);
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "av_sync", PA_STREAM_RECORD, "null.monitor",
                                    "recording", &spec, nullptr, &attributes, &error);
  if (!stream) {
    std::fprintf(stderr, "av_sync: cannot record: %s\n", pa_strerror(error));
    return false;
  }
  std::vector<short> chunk(kReadFrames * kChannels);
  const double end = Now() + seconds;
  while (Now() < end) {
    if (pa_simple_read(stream, chunk.data(), chunk.size() * sizeof(short), &error) < 0) {
      std::fprintf(stderr, "av_sync: read failed: %s\n", pa_strerror(error));
      pa_simple_free(stream);
      return false;
    }
    samples.insert(samples.end(), chunk.begin(), chunk.end());
    reads.push_back({Now(), static_cast<std::int64_t>(samples.size() / kChannels)});
  }
  pa_simple_free(stream);
  return true;
}

std::int64_t FirstSoundFrame(const std::vector<short>& samples) {
  const auto first = std::find_if(samples.begin(), samples.end(), [](short s) { return s != 0; });
  return first == samples.end() ? -1 : (first - samples.begin()) / kChannels;
}

std::int64_t LastSoundFrame(const std::vector<short>& samples) {
  const auto last = std::find_if(samples.rbegin(), samples.rend(), [](short s) { return s != 0; });
  return last == samples.rend() ? -1 : (samples.rend() - last - 1) / kChannels;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// A break found this far from where the sound should be is looked for no farther.
constexpr std::int64_t kSearchFrames = 2 * kRate;

struct Continuity {
  int breaks = 0;      // places where the sound stopped being the soundtrack's next block
  int lostBlocks = 0;  // blocks that are silence or not in the soundtrack nearby
  double seconds = 0.0;
  double firstBreak = -1.0;  // seconds into the sound
  bool jumped = false;
  double firstJump = 0.0;    // milliseconds the soundtrack moved at the first jump
  double startLost = 0.0;    // milliseconds of the soundtrack's start that were never heard
};

bool SameBlock(const std::vector<short>& a, std::int64_t aFrame, const std::vector<short>& b,
               std::int64_t bFrame) {
  return std::memcmp(a.data() + aFrame * kChannels, b.data() + bFrame * kChannels,
                     kReadFrames * kChannels * sizeof(short)) == 0;
}

bool Silent(const std::vector<short>& samples, std::int64_t frame) {
  const auto begin = samples.begin() + frame * kChannels;
  return std::all_of(begin, begin + kReadFrames * kChannels, [](short s) { return s == 0; });
}

// Where the block heard at frame is in the soundtrack near expected; -1 when it is not there.
std::int64_t FindNear(const std::vector<short>& heard, std::int64_t frame,
                      const std::vector<short>& music, std::int64_t expected) {
  if (Silent(heard, frame)) return -1;
  const auto musicFrames = static_cast<std::int64_t>(music.size()) / kChannels;
  const std::int64_t from = std::max<std::int64_t>(0, expected - kSearchFrames);
  const std::int64_t to = std::min(musicFrames - kReadFrames, expected + kSearchFrames);
  for (std::int64_t at = from; at <= to; ++at) {
    if (SameBlock(heard, frame, music, at)) return at;
  }
  return -1;
}

// From the first sound to the last, each 10 ms block heard should be the soundtrack's next one.
// One that is not is looked for in the soundtrack nearby: found, the sound jumped there (a gap
// or a repeat) and goes on from there; not found, it is lost (silence or noise). A player may
// lose the first moment of its stream as the server starts it: the first block is looked for
// too, and what of the start it skipped is counted apart.
Continuity Follow(const std::vector<short>& heard, std::int64_t heardBegin,
                  std::int64_t heardEnd, const std::vector<short>& music,
                  std::int64_t musicBegin) {
  Continuity continuity;
  const auto musicFrames = static_cast<std::int64_t>(music.size()) / kChannels;
  std::int64_t shift = musicBegin - heardBegin;  // music frame = heard frame + shift
  const std::int64_t start = FindNear(heard, heardBegin, music, musicBegin);
  if (start >= 0) {
    continuity.startLost = static_cast<double>(start - musicBegin) * 1000.0 / kRate;
    shift = start - heardBegin;
  }
  bool following = true;
  std::int64_t frame = heardBegin;
  for (; frame + kReadFrames <= heardEnd; frame += kReadFrames) {
    const std::int64_t expected = frame + shift;
    if (expected + kReadFrames > musicFrames) break;
    if (SameBlock(heard, frame, music, expected)) {
      following = true;
      continue;
    }
    if (following && continuity.breaks++ == 0) {
      continuity.firstBreak = static_cast<double>(frame - heardBegin) / kRate;
    }
    following = false;
    const std::int64_t found = FindNear(heard, frame, music, expected);
    if (found < 0) {
      continuity.lostBlocks++;
      continue;
    }
    if (!continuity.jumped) {
      continuity.firstJump = static_cast<double>(found - expected) * 1000.0 / kRate;
      continuity.jumped = true;
    }
    shift = found - frame;
    following = true;
  }
  continuity.seconds = static_cast<double>(frame - heardBegin) / kRate;
  return continuity;
}

void ReportContinuity(const Continuity& continuity) {
  const double minutes = continuity.seconds / 60.0;
  std::printf("  %.1f s of sound: %d breaks in the soundtrack (%.1f a minute), %d blocks of 10 ms "
              "lost; %.1f ms of its start not heard\n",
              continuity.seconds, continuity.breaks,
              minutes > 0.0 ? continuity.breaks / minutes : 0.0, continuity.lostBlocks,
              continuity.startLost);
  if (continuity.breaks > 0) std::printf("  the first break at %.2f s\n", continuity.firstBreak);
  if (continuity.jumped) {
    std::printf("  the first jump moved the soundtrack %+.1f ms\n", continuity.firstJump);
  }
}

bool WriteRaw(const test_support::Decoded& music, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written =
      std::fwrite(music.samples.data(), sizeof(short), music.samples.size(), file) ==
      music.samples.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--decode") {
    const test_support::Decoded music = test_support::DecodeMp3(argv[2]);
    if (music.ok && music.rate == kRate && music.channels == kChannels && WriteRaw(music, argv[3])) {
      return 0;
    }
    std::fprintf(stderr, "av_sync: cannot decode %s to %s\n", argv[2], argv[3]);
    return 1;
  }
  const int fragmentMilliseconds = argc == 5 ? std::atoi(argv[4]) : kDefaultFragmentMilliseconds;
  if ((argc != 4 && argc != 5) || fragmentMilliseconds <= 0) {
    std::fprintf(stderr,
                 "usage: av_sync MUSIC.mp3 POSITION_LOG SECONDS [FRAGMENT_MS]\n"
                 "       av_sync --decode MUSIC.mp3 RAW_FILE\n");
    return 2;
  }
  std::vector<short> recorded;
  std::vector<Read> reads;
  if (!Record(std::atof(argv[3]), fragmentMilliseconds, recorded, reads)) return 1;
  double origin = reads.front().seconds;  // T0: when recorded frame 0 left the server
  for (const Read& read : reads) {
    origin = std::min(origin, read.seconds - static_cast<double>(read.framesEnd) / kRate);
  }

  const test_support::Decoded music = test_support::DecodeMp3(argv[1]);
  const std::int64_t heardBegin = FirstSoundFrame(recorded);
  const std::int64_t musicBegin = FirstSoundFrame(music.samples);
  if (!music.ok || heardBegin < 0 || musicBegin < 0) {
    std::fprintf(stderr, "av_sync: no sound was recorded, or the music did not decode\n");
    return 1;
  }
  const std::int64_t heardFrames = static_cast<std::int64_t>(recorded.size()) / kChannels;
  ReportContinuity(Follow(recorded, heardBegin, LastSoundFrame(recorded) + 1, music.samples,
                          musicBegin));
  if (std::string(argv[2]) == "-") return 0;  // a reference player: no picture to compare

  std::ifstream log(argv[2]);
  long long nanoseconds = 0;
  unsigned bytes = 0;
  std::vector<double> offsets;  // milliseconds; positive: the picture is ahead of the sound
  std::vector<double> times;
  while (log >> nanoseconds >> bytes) {
    const double t = static_cast<double>(nanoseconds) / kNanoseconds;
    const double recordedFrame = (t - origin) * kRate;
    if (recordedFrame < static_cast<double>(heardBegin) + kSettleSeconds * kRate) continue;
    if (recordedFrame >= static_cast<double>(heardFrames)) continue;
    const double heardMusicFrame =
        static_cast<double>(musicBegin) + recordedFrame - static_cast<double>(heardBegin);
    const double positionFrame = static_cast<double>(bytes) / (kChannels * sizeof(short));
    offsets.push_back((positionFrame - heardMusicFrame) * 1000.0 / kRate);
    times.push_back(t);
  }
  if (offsets.size() < 10) {
    std::fprintf(stderr, "av_sync: too few positions while the sound played (%zu)\n",
                 offsets.size());
    return 1;
  }
  const std::size_t third = offsets.size() / 3;
  const std::vector<double> first(offsets.begin(), offsets.begin() + third);
  const std::vector<double> last(offsets.end() - third, offsets.end());
  std::printf("  %zu frames over %.1f s of sound; position minus sound heard (ms, + = picture "
              "ahead):\n",
              offsets.size(), times.back() - times.front());
  std::printf("  median %.1f, 5th %.1f, 95th %.1f percentile, min %.1f, max %.1f\n",
              Percentile(offsets, 0.5), Percentile(offsets, 0.05), Percentile(offsets, 0.95),
              Percentile(offsets, 0.0), Percentile(offsets, 1.0));
  std::printf("  median of the first third %.1f, of the last third %.1f\n", Percentile(first, 0.5),
              Percentile(last, 0.5));
  return 0;
}
