// How far the music position that picks each frame is from the sound leaving the server, and
// whether that sound is the soundtrack without a break.
//
// Records the default PulseAudio server's null sink (its monitor) for a while, noting the
// monotonic time of every read, while the show plays with MORVANE_POSITION_LOG set. The sink
// plays at the monotonic clock's rate, so recorded frame r left the server at T0 + r / rate,
// where T0 is the earliest that the blocks the sink handed on allow (see Origin). The
// recording is the soundtrack sample for sample (the sound-server test checks that), so the
// frame of music heard at time t is known, and each logged position is compared with it.
//
// Breaks are counted the same way for any player, so a reference player (pacat of the decoded
// music, without positions: POSITION_LOG "-") is the control for the show.
//
// Through PipeWire the recorder's own stream moved the figure by 40 ms with its fragment size, at
// the same graph cycle; there the sink is a pipe instead (--pipe), written in the graph's cycle
// itself, with no stream of the recorder's own.
//
//   av_sync MUSIC.mp3 POSITION_LOG SECONDS [FRAGMENT_MS]   (PULSE_SERVER names the server)
//   av_sync MUSIC.mp3 POSITION_LOG SECONDS --pipe PATH     (the sink's pipe)
//   av_sync --decode MUSIC.mp3 RAW_FILE        the music as raw 16-bit stereo at 44.1 kHz
#include <fcntl.h>
#include <poll.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <unistd.h>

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
// service, asked for that, now and then repeated 256 frames (one graph cycle) in what it
// recorded, whatever played; av_sync.sh records PipeWire through a pipe.
constexpr int kDefaultFragmentMilliseconds = 10;
constexpr double kNanoseconds = 1e9;
// Positions from the first second of sound are left out: the device is still filling up.
constexpr double kSettleSeconds = 1.0;

struct Read {
  double seconds;            // monotonic, just after the read returned
  std::int64_t framesBegin;  // frames recorded before this read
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
    const auto before = static_cast<std::int64_t>(samples.size() / kChannels);
    samples.insert(samples.end(), chunk.begin(), chunk.end());
    reads.push_back({Now(), before});
  }
  pa_simple_free(stream);
  return true;
}

// The most a pipe may hold without privileges: six seconds, so that the sink never waits on us.
constexpr int kPipeBytes = 1 << 20;
constexpr int kPollMilliseconds = 100;
constexpr std::size_t kFrameBytes = kChannels * sizeof(short);

bool RecordPipe(const char* path, double seconds, std::vector<short>& samples,
                std::vector<Read>& reads) {
  const int pipe = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (pipe < 0 || fcntl(pipe, F_SETPIPE_SZ, kPipeBytes) < kPipeBytes ||
      fcntl(pipe, F_SETFL, 0) != 0) {
    std::fprintf(stderr, "av_sync: cannot read the pipe %s\n", path);
    if (pipe >= 0) close(pipe);
    return false;
  }
  std::vector<char> bytes;
  // Room for all the pipe holds, so that each read takes the whole of what the sink wrote.
  std::vector<char> chunk(kPipeBytes);
  const double end = Now() + seconds;
  while (Now() < end) {
    // The sink writes nothing while nothing plays.
    pollfd ready{pipe, POLLIN, 0};
    if (poll(&ready, 1, kPollMilliseconds) == 0) continue;
    const ssize_t got = read(pipe, chunk.data(), chunk.size());
    if (got <= 0) {
      std::fprintf(stderr, "av_sync: the pipe %s ended\n", path);
      close(pipe);
      return false;
    }
    const auto before = static_cast<std::int64_t>(bytes.size() / kFrameBytes);
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    reads.push_back({Now(), before});
  }
  close(pipe);
  samples.resize(bytes.size() / sizeof(short));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(short));
  return true;
}

// Reads that return within this of the one before took what the server sent at one time.
constexpr double kOneSendingSeconds = 0.001;

// T0: when recorded frame 0 left the server. A sink hands on what it plays a block at a time
// (PulseAudio's null sink as much as its latency, PipeWire's a graph cycle), as a driver hands a
// block to the hardware, which plays it from then on: a block's first frame left when the block
// arrived, at the earliest. The earliest that any block allows is T0. Only blocks from the sound
// on count: before it the sink may have stood still (PipeWire's does while nothing plays).
double Origin(const std::vector<Read>& reads, std::int64_t heardBegin) {
  double origin = reads.back().seconds;
  double previous = -1.0;
  std::int64_t blockFirstFrame = 0;
  for (const Read& read : reads) {
    if (read.seconds - previous > kOneSendingSeconds) blockFirstFrame = read.framesBegin;
    previous = read.seconds;
    if (blockFirstFrame < heardBegin) continue;
    origin = std::min(origin, read.seconds - static_cast<double>(blockFirstFrame) / kRate);
  }
  return origin;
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
  const bool fromPipe = argc == 6 && std::string(argv[4]) == "--pipe";
  const int fragmentMilliseconds = argc == 5 ? std::atoi(argv[4]) : kDefaultFragmentMilliseconds;
  if ((argc != 4 && argc != 5 && !fromPipe) || fragmentMilliseconds <= 0) {
    std::fprintf(stderr,
                 "usage: av_sync MUSIC.mp3 POSITION_LOG SECONDS [FRAGMENT_MS | --pipe PATH]\n"
                 "       av_sync --decode MUSIC.mp3 RAW_FILE\n");
    return 2;
  }
  std::vector<short> recorded;
  std::vector<Read> reads;
  const double seconds = std::atof(argv[3]);
  const bool recordedAll = fromPipe ? RecordPipe(argv[5], seconds, recorded, reads)
                                    : Record(seconds, fragmentMilliseconds, recorded, reads);
  if (!recordedAll) return 1;
  const test_support::Decoded music = test_support::DecodeMp3(argv[1]);
  const std::int64_t heardBegin = FirstSoundFrame(recorded);
  const std::int64_t musicBegin = FirstSoundFrame(music.samples);
  if (!music.ok || heardBegin < 0 || musicBegin < 0) {
    std::fprintf(stderr, "av_sync: no sound was recorded, or the music did not decode\n");
    return 1;
  }
  const double origin = Origin(reads, heardBegin);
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
