// How far the music position that picks each frame is from the sound leaving the server.
//
// Records the default PulseAudio server's null sink (its monitor) for a while, noting the
// monotonic time of every read, while the show plays with MORVANE_POSITION_LOG set. The sink
// plays at the monotonic clock's rate, so recorded frame r left the server at T0 + r / rate,
// where T0 is the earliest that any read allows (a read can only come after its samples). The
// recording is the soundtrack sample for sample (the sound-server test checks that), so the
// frame of music heard at time t is known, and each logged position is compared with it.
//
//   av_sync MUSIC.mp3 POSITION_LOG SECONDS     (PULSE_SERVER names the server)
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdio>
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

bool Record(double seconds, std::vector<short>& samples, std::vector<Read>& reads) {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, kChannels};
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = kReadFrames * kChannels * sizeof(short);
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

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: av_sync MUSIC.mp3 POSITION_LOG SECONDS\n");
    return 2;
  }
  std::vector<short> recorded;
  std::vector<Read> reads;
  if (!Record(std::atof(argv[3]), recorded, reads)) return 1;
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
