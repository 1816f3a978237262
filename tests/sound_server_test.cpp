// The show heard through a real sound server of the test's own, whose sink writes what it plays
// into a pipe, recorded: PulseAudio, and PipeWire (the sound server of current desktops) both
// through its PulseAudio service and through SDL's own PipeWire driver. The recording must be the
// soundtrack, sample for sample, at the place the elapsed time says; the server must list the
// stream under the show's name; the music position the frames are drawn at must move on between
// the device's buffers rather than jump a buffer at a time; and the server going away must not
// stop the show.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/decode_mp3.h"
#include "support/program_run.h"
#include "support/sound_server.h"
#include "support/temp_files.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::kRecordedChannels;
using test_support::kRecordedRate;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr auto kListen = std::chrono::seconds(10);
constexpr auto kWindowDeadline = std::chrono::seconds(20);
constexpr auto kEndDeadline = std::chrono::seconds(10);
// From the window to the first sound: on a busy machine the sound starts well after the window.
constexpr auto kSoundDeadline = std::chrono::seconds(30);
// After Escape, so that the recording holds the end of the sound.
constexpr auto kRecordingTail = std::chrono::milliseconds(500);
constexpr std::size_t kSamplesPerSecond = std::size_t(kRecordedRate) * kRecordedChannels;
// The smallest of the device's buffers, in frames: the music position would move in steps of it
// if the part of the sound still in flight were not allowed for.
constexpr std::size_t kDeviceBufferFrames = 4096;
constexpr std::size_t kFrameBytes = 4;
// A stretch of the recording looked for in the whole soundtrack: 50 ms, long enough to occur
// once only.
constexpr std::size_t kProbeSamples = kSamplesPerSecond / 20;
// Compared a block at a time, 10 ms, so that a dropout shows as the blocks it spoils.
constexpr std::size_t kBlockSamples = kSamplesPerSecond / 100;

const char* const kTitle = "Morvane by Quillark";
const char* const kShowsStream = "application.name = \"Morvane\"";

std::string MusicFile() {
  return (fs::path(MORVANE_EXECUTABLE).parent_path() / "Data" / "Demo.mp3").string();
}

// The first and one past the last sample that is not silence, whole frames.
std::pair<std::size_t, std::size_t> Heard(const std::vector<short>& samples) {
  const auto loud = [](short s) { return s != 0; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) return {0, 0};
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  const auto begin = static_cast<std::size_t>(first - samples.begin()) / kRecordedChannels;
  const auto end = static_cast<std::size_t>(samples.rend() - last + 1) / kRecordedChannels;
  return {begin * kRecordedChannels, end * kRecordedChannels};
}

// Where the probe occurs in the samples, at a whole frame; npos when nowhere.
std::size_t Find(const std::vector<short>& samples, const short* probe, std::size_t length) {
  for (std::size_t at = 0; at + length <= samples.size(); at += kRecordedChannels) {
    if (std::equal(probe, probe + length, samples.begin() + static_cast<std::ptrdiff_t>(at))) {
      return at;
    }
  }
  return std::string::npos;
}

// A server, the SDL audio driver the show reaches it through, and the device the show must open
// there: the buffer that keeps the sound whole on a busy machine, and how much of it is still to
// be heard when a buffer is handed over (measured for each driver: the picture waits for it).
struct ServerCase {
  const char* name;
  test_support::SoundServerKind kind;
  const char* sdlDriver;
  const char* device;
};

const ServerCase kServers[] = {
    {"PulseAudio", test_support::SoundServerKind::PulseAudio, "pulseaudio",
     "SDL's pulseaudio driver at 44100 Hz, 8192 frames a buffer, 1.66 buffers"},
    {"PipeWireThroughItsPulseAudioService", test_support::SoundServerKind::PipeWire, "pulseaudio",
     "SDL's pulseaudio driver at 44100 Hz, 8192 frames a buffer, 1.66 buffers"},
    {"PipeWire", test_support::SoundServerKind::PipeWire, "pipewire",
     "SDL's pipewire driver at 44100 Hz, 4096 frames a buffer, 1.50 buffers"},
};

bool IsPipeWireDriver(const ServerCase& server) {
  return std::string(server.sdlDriver) == "pipewire";
}

void PrintTo(const ServerCase& server, std::ostream* out) { *out << server.name; }

// What went wrong where the recording first parts from the soundtrack: how much silence was
// heard there, and how far the sound after it lies from where it should (later: sound lost;
// earlier: sound repeated), so that a failure tells a gap from a skip.
std::string DescribeFirstFault(const std::vector<short>& heard, const std::vector<short>& music,
                               std::size_t begin, std::size_t musicBegin) {
  std::size_t at = begin;
  while (at < heard.size() && musicBegin + (at - begin) < music.size() &&
         heard[at] == music[musicBegin + (at - begin)]) {
    ++at;
  }
  at = at / kRecordedChannels * kRecordedChannels;
  std::size_t resumes = at;
  while (resumes < heard.size() && heard[resumes] == 0) ++resumes;
  resumes = resumes / kRecordedChannels * kRecordedChannels;
  std::ostringstream text;
  text << "at " << static_cast<double>(at - begin) / kSamplesPerSecond << " s, "
       << (resumes - at) * 1000 / kSamplesPerSecond << " ms of silence, then ";
  if (resumes + kProbeSamples > heard.size()) return text.str() + "the end of the recording";
  const std::size_t found = Find(music, heard.data() + resumes, kProbeSamples);
  if (found == std::string::npos) return text.str() + "sound that is not in the soundtrack";
  const auto expected = static_cast<double>(musicBegin + (resumes - begin));
  text << "the soundtrack " << (static_cast<double>(found) - expected) * 1000 / kSamplesPerSecond
       << " ms from where it should be";
  return text.str();
}

// Whether any thread of the process runs at round-robin real-time priority.
bool HasRealTimeThread(const test_support::RunningProgram& program) {
  for (const pid_t thread : program.Threads()) {
    const int policy = sched_getscheduler(thread);
    if (policy >= 0 && (policy & ~SCHED_RESET_ON_FORK) == SCHED_RR) return true;
  }
  return false;
}

class SoundServerTest : public ::testing::TestWithParam<ServerCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start(GetParam().kind, GetParam().sdlDriver, folder + "/server", error))
        << error;
  }
  void TearDown() override {
    server.Stop();
    fs::remove_all(folder);
  }

  // The show as it plays by default, full screen with its music, on an X server of its own.
  test_support::RunningProgram StartShow(std::string& window,
                                         std::vector<std::string> environment = {},
                                         const std::vector<std::string>& options = {}) {
    program = test_support::CopyProgram(folder + "/program");
    test_support::LinkBuiltData(program);
    EXPECT_TRUE(x.Start(kScreenWidth, kScreenHeight, folder + "/x", error)) << error;
    for (const std::string& entry : x.Environment()) environment.push_back(entry);
    for (const std::string& entry : server.Environment()) environment.push_back(entry);
    test_support::RunningProgram show =
        test_support::StartProgram(program.executable, options, environment, folder + "/show.txt");
    EXPECT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
    return show;
  }

  test_support::ProgramEnd EndWithEscape(test_support::RunningProgram& show,
                                         const std::string& window) {
    test_support::ProgramEnd end;
    EXPECT_TRUE(x.EndWithEscape(show, window, kEndDeadline, end, error)) << error;
    EXPECT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
    return end;
  }

  // The streams as the server lists them, once the show's is among them (or at the deadline).
  std::string Streams() {
    const auto deadline = std::chrono::steady_clock::now() + kSoundDeadline;
    std::string streams;
    while (server.RunClient({"pactl", "list", "sink-inputs"}, streams, error) &&
           streams.find(kShowsStream) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return streams;
  }

  const std::string folder = test_support::TempPath("sound");
  test_support::SoundServer server;
  test_support::XServer x;
  test_support::ProgramCopy program;
  std::string error;
};

TEST_P(SoundServerTest, TheSoundtrackIsHeardWholeAndAtItsPlace) {
  const std::string raw = folder + "/heard.raw";
  ASSERT_TRUE(server.StartRecording(raw, error)) << error;
  const std::string positionLog = folder + "/positions.txt";
  std::string window;
  test_support::RunningProgram show =
      StartShow(window, {"MORVANE_POSITION_LOG=" + positionLog}, {"--debug"});
  ASSERT_FALSE(window.empty());
  // Ten seconds from the first sound, however late a busy machine starts it.
  ASSERT_TRUE(test_support::WaitForSound(raw, kSoundDeadline)) << "no sound was heard";
  std::this_thread::sleep_for(kListen);
  // Where the system grants real time (it did to the test's server), the show's thread that
  // fills the device has it: a busy machine's other work otherwise broke the sound up.
  if (server.RealTime()) {
    EXPECT_TRUE(HasRealTimeThread(show));
  }
  // The server lists the stream under the show's name.
  const std::string streams = Streams();
  EXPECT_NE(streams.find(kShowsStream), std::string::npos) << streams;
  // Through SDL's PipeWire driver the stream caps the graph's cycle: what the picture allows for
  // in flight then holds whatever other streams ask for.
  if (IsPipeWireDriver(GetParam())) {
    EXPECT_NE(streams.find("node.latency = \"2048/" + std::to_string(kRecordedRate) + "\""),
              std::string::npos)
        << streams;
  }
  const test_support::ProgramEnd ended = EndWithEscape(show, window);
  EXPECT_NE(ended.errors.find(std::string("Morvane: sound through ") + GetParam().device),
            std::string::npos)
      << ended.errors;
  std::this_thread::sleep_for(kRecordingTail);
  server.StopRecording();

  const std::vector<short> heard = test_support::ReadRecording(raw);
  const test_support::Decoded music = test_support::DecodeMp3(MusicFile());
  ASSERT_TRUE(music.ok);
  ASSERT_EQ(music.channels, kRecordedChannels);
  const auto [begin, end] = Heard(heard);
  const auto [musicBegin, musicEnd] = Heard(music.samples);
  const double seconds = static_cast<double>(end - begin) / kSamplesPerSecond;
  ASSERT_GT(seconds, 8.0) << "heard " << seconds << " s of " << heard.size() / kSamplesPerSecond
                          << " s recorded";

  // A stretch from the middle of what was heard is found in the soundtrack where the time
  // since the sound began says it should be.
  const std::size_t middle = begin + (end - begin) / 2 / kRecordedChannels * kRecordedChannels;
  const std::size_t found = Find(music.samples, heard.data() + middle, kProbeSamples);
  ASSERT_NE(found, std::string::npos) << "the middle of the recording is not in the soundtrack";
  EXPECT_EQ(found, musicBegin + (middle - begin));

  // Sample for sample from its first sound to the Escape: no gap, no repeat, nothing lost.
  std::vector<double> spoiled;  // where a block differs, in seconds from the start
  for (std::size_t at = 0; begin + at + kBlockSamples <= end; at += kBlockSamples) {
    const auto heardBlock = heard.begin() + static_cast<std::ptrdiff_t>(begin + at);
    const auto musicBlock = music.samples.begin() + static_cast<std::ptrdiff_t>(musicBegin + at);
    if (!std::equal(heardBlock, heardBlock + kBlockSamples, musicBlock)) {
      spoiled.push_back(static_cast<double>(at) / kSamplesPerSecond);
    }
  }
  EXPECT_TRUE(spoiled.empty()) << spoiled.size() << " blocks of 10 ms differ, the first "
                               << DescribeFirstFault(heard, music.samples, begin, musicBegin);

  // The position each frame was drawn at rises, and takes a new value nearly every frame: it
  // follows the clock between the device's buffers instead of standing at the last one.
  std::ifstream log(positionLog);
  long long nanoseconds = 0;
  std::uint32_t bytes = 0;
  std::vector<std::uint32_t> playing;  // positions once the sound has begun
  while (log >> nanoseconds >> bytes) {
    if (bytes > 0) playing.push_back(bytes);
  }
  ASSERT_FALSE(playing.empty());
  EXPECT_TRUE(std::is_sorted(playing.begin(), playing.end()));
  const std::set<std::uint32_t> distinct(playing.begin(), playing.end());
  const std::size_t buffers = (playing.back() - playing.front()) / kFrameBytes / kDeviceBufferFrames;
  ASSERT_GT(playing.size(), buffers * 2) << "too few frames to tell: " << playing.size();
  EXPECT_GT(distinct.size(), playing.size() * 4 / 5)
      << distinct.size() << " positions for " << playing.size() << " frames and " << buffers
      << " device buffers";
}

// A viewer would rather see the rest of the show than lose it to the sound: the music clock
// goes on without a device, so the picture keeps moving, and Escape still ends the show.
TEST_P(SoundServerTest, WhenTheServerGoesAwayTheShowPlaysOnInSilence) {
  std::string window;
  test_support::RunningProgram show = StartShow(window);
  ASSERT_FALSE(window.empty());
  std::this_thread::sleep_for(std::chrono::seconds(3));
  server.Kill();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  test_support::Picture before;
  test_support::Picture after;
  ASSERT_TRUE(x.Screenshot(folder + "/before.png", before, error)) << error;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(x.Screenshot(folder + "/after.png", after, error)) << error;
  EXPECT_NE(before.rgb, after.rgb) << "the picture stood still after the server went away";
  EndWithEscape(show, window);
}

// A viewer who set PipeWire's cycle for themselves keeps it: the show caps the cycle only when
// nobody chose one.
TEST_P(SoundServerTest, TheViewersOwnPipeWireCycleIsKept) {
  if (!IsPipeWireDriver(GetParam())) GTEST_SKIP() << "only SDL's PipeWire driver reads it";
  const std::string viewers = "512/" + std::to_string(kRecordedRate);
  std::string window;
  test_support::RunningProgram show = StartShow(window, {"PIPEWIRE_LATENCY=" + viewers});
  ASSERT_FALSE(window.empty());
  const std::string streams = Streams();
  EXPECT_NE(streams.find("node.latency = \"" + viewers + "\""), std::string::npos) << streams;
  EndWithEscape(show, window);
}

// No prefix: the names begin "SoundServerTest.", as scripts/sanitize.sh expects.
INSTANTIATE_TEST_SUITE_P(, SoundServerTest, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
