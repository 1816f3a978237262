// Capture to video as a user runs it: the program, ffmpeg, and the file they leave behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_file.h"
#include "support/program_run.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::Describe;
using test_support::Picture;
using test_support::ProgramEnd;
using test_support::RunCopy;
using test_support::RunProgram;

// ffprobe and ffmpeg read a video of a few seconds.
constexpr std::chrono::seconds kToolDeadline{120};

// "stream.0.width" -> "640", ... from ffprobe's flat output.
std::map<std::string, std::string> Probe(const std::string& file) {
  // -count_frames makes ffprobe decode the stream, so nb_read_frames is a count of frames actually
  // read rather than a figure taken from the container.
  const ProgramEnd end =
      RunProgram("ffprobe",
                 {"-v", "error", "-count_frames", "-of", "flat=s=.", "-show_entries",
                  "stream=codec_type,codec_name,width,height,pix_fmt,nb_read_frames,duration:"
                  "format=duration",
                  file},
                 {}, kToolDeadline, file + ".probe");
  std::map<std::string, std::string> fields;
  std::istringstream lines(end.output);
  std::string text;
  // Each output line is key=value, such as streams.stream.0.codec_name="h264", which becomes the
  // key streams.stream.0.codec_name with the value h264; lines without '=' are skipped.
  while (std::getline(lines, text)) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    std::string value = text.substr(equals + 1);
    while (!value.empty() && value.back() == '"') value.pop_back();
    if (!value.empty() && value.front() == '"') value.erase(0, 1);
    fields[text.substr(0, equals)] = value;
  }
  return fields;
}

// A missing key gives -1, which no width, frame count or duration equals, so the check fails
// instead of passing by chance; text that is not a number, such as N/A, becomes 0 through atof.
double Number(const std::map<std::string, std::string>& fields, const std::string& key) {
  const auto found = fields.find(key);
  return found == fields.end() ? -1.0 : std::atof(found->second.c_str());
}

// The mean difference of two pictures of the same size, per channel, 0 to 255.
double MeanDifference(const Picture& a, const Picture& b) {
  // Pictures of different sizes, or empty ones, count as wholly different: 255, the largest
  // possible mean.
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255.0;
  double sum = 0.0;
  // The sum runs over every byte, all three channels of every pixel; for 640x480 that is 921600
  // bytes.
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

class VideoCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs its own copy of the program in a fresh temporary folder, so the video and any
    // working file land in program.folder, which TearDown removes.
    program = test_support::CopyProgram(test_support::TempPath("capture"));
    test_support::LinkBuiltData(program);
  }
  void TearDown() override { fs::remove_all(program.folder); }

  std::string Video() const { return program.folder + "/show.mp4"; }
  // A run that fails must leave neither the finished video nor its ".partial" working file.
  bool LeftNothing() const { return !fs::exists(Video()) && !fs::exists(Video() + ".partial"); }

  test_support::ProgramCopy program;
};

TEST_F(VideoCaptureTest, EncodesTheFramesWithTheMusicAndCutsAtTheEnd) {
  const ProgramEnd end =
      RunCopy(program, {"--capture", Video(), "--from", "60", "--to", "62", "--fps", "30"});
  ASSERT_EQ(Describe(end), "exit status 0") << end.errors;
  EXPECT_FALSE(fs::exists(Video() + ".partial"));
  const auto probe = Probe(Video());
  EXPECT_EQ(probe.at("streams.stream.0.codec_type"), "video");
  EXPECT_EQ(probe.at("streams.stream.0.codec_name"), "h264");
  EXPECT_EQ(probe.at("streams.stream.0.pix_fmt"), "yuv420p");
  EXPECT_EQ(Number(probe, "streams.stream.0.width"), 640);
  EXPECT_EQ(Number(probe, "streams.stream.0.height"), 480);
  EXPECT_EQ(Number(probe, "streams.stream.0.nb_read_frames"), 61);  // 60 s to 62 s, both drawn
  // The video lasts as long as its frames, each 1/30 s: 61 / 30 is about 2.033 s.
  EXPECT_NEAR(Number(probe, "streams.stream.0.duration"), 61.0 / 30.0, 0.001);
  EXPECT_EQ(probe.at("streams.stream.1.codec_type"), "audio");
  EXPECT_EQ(probe.at("streams.stream.1.codec_name"), "mp3");
  // The music is cut to the picture, to within one of its own frames (26 ms).
  EXPECT_NEAR(Number(probe, "streams.stream.1.duration"), 61.0 / 30.0, 0.03);
  EXPECT_NEAR(Number(probe, "format.duration"), 61.0 / 30.0, 0.03);
  // The progress report on the error stream must reach its last frame.
  EXPECT_NE(end.errors.find("100%  frame 61/61"), std::string::npos) << end.errors;
}

TEST_F(VideoCaptureTest, EnlargesByAWholeFactor) {
  // From 30 to 30.2 s at 10 fps gives 2 intervals, and with both ends drawn that makes 3 frames;
  // --scale 2 turns 640x480 into 1280x960.
  const ProgramEnd end = RunCopy(program, {"--capture", Video(), "--from", "30", "--to", "30.2",
                                           "--fps", "10", "--scale", "2"});
  ASSERT_EQ(Describe(end), "exit status 0") << end.errors;
  const auto probe = Probe(Video());
  EXPECT_EQ(Number(probe, "streams.stream.0.width"), 1280);
  EXPECT_EQ(Number(probe, "streams.stream.0.height"), 960);
  EXPECT_EQ(Number(probe, "streams.stream.0.nb_read_frames"), 3);
}

// The video holds the very frames --frames writes, each in its place: decoded, every frame is
// within the encoder's loss (colour at half resolution) of the PNG file of the same number.
TEST_F(VideoCaptureTest, HoldsTheSameFramesAsTheFrameFiles) {
  const std::string frames = program.folder + "/frames";
  const std::string decoded = program.folder + "/decoded.rgb";
  // At 10 fps, 13.5 s to 14 s are frames 135 to 140, the six files read below.
  const std::vector<std::string> window = {"--from", "13.5", "--to", "14", "--fps", "10"};
  // The same window is run twice, once writing PNG frame files and once encoding the video, so the
  // two outputs can be compared frame by frame.
  for (const std::vector<std::string>& output :
       {std::vector<std::string>{"--frames", frames}, {"--capture", Video()}}) {
    std::vector<std::string> arguments = output;
    arguments.insert(arguments.end(), window.begin(), window.end());
    const ProgramEnd end = RunCopy(program, arguments);
    ASSERT_EQ(Describe(end), "exit status 0") << end.errors;
  }
  // Raw pixels rather than PNG files, which ffmpeg would tag with a gamma that readers apply.
  const ProgramEnd decode = RunProgram(
      "ffmpeg", {"-v", "error", "-i", Video(), "-f", "rawvideo", "-pix_fmt", "rgb24", decoded}, {},
      kToolDeadline, decoded + ".log");
  ASSERT_EQ(Describe(decode), "exit status 0") << decode.errors;
  std::ifstream video(decoded, std::ios::binary);
  for (int frame = 135; frame <= 140; ++frame) {
    Picture written;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame_%06d.png", frame);
    ASSERT_TRUE(test_support::ReadPicture(frames + name, written)) << name;
    // The copy gives fromVideo the PNG's size, so each read takes exactly one frame of rgb24 bytes
    // from the decoded file, in order.
    Picture fromVideo = written;
    ASSERT_TRUE(video.read(reinterpret_cast<char*>(fromVideo.rgb.data()),
                           static_cast<std::streamsize>(fromVideo.rgb.size())))
        << frame;
    // The limit is a mean of under 4 out of 255 per channel.
    EXPECT_LT(MeanDifference(written, fromVideo), 4.0) << frame;
  }
  // After the six frames the decoded file must be at its end: the video holds no extra frame.
  EXPECT_EQ(video.peek(), EOF);
}

TEST_F(VideoCaptureTest, FailuresLeaveNoFileBehind) {
  // An encoder that takes a few frames and gives up.
  const std::string bin = program.folder + "/bin";
  fs::create_directories(bin);
  std::ofstream(bin + "/ffmpeg") << "#!/bin/sh\nhead -c 3000000 > /dev/null\nexit 3\n";
  fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string ourFfmpegFirst = "PATH=" + bin + ":" + (path ? path : "");
  const std::string missing = program.folder + "/missing";

  struct Case {
    std::string what;
    std::string output;
    std::vector<std::string> environment;
    std::vector<std::string> launcher;
    std::string message;
  };
  const Case cases[] = {
      {"no ffmpeg", Video(), {"PATH=/nonexistent"}, {}, "cannot find the program 'ffmpeg'"},
      {"Ctrl-C", Video(), {}, {"timeout", "--preserve-status", "-s", "INT", "3"}, "interrupted"},
      {"no such folder", missing + "/show.mp4", {}, {}, "cannot write " + missing},
      {"ffmpeg gives up", Video(), {ourFfmpegFirst}, {}, "ffmpeg ended with exit status 3"},
  };
  for (const Case& c : cases) {
    const ProgramEnd end =
        RunCopy(program, {"--capture", c.output, "--to", "60"}, c.environment, c.launcher);
    EXPECT_EQ(Describe(end), "exit status 1") << c.what;
    EXPECT_NE(end.errors.find(c.message), std::string::npos) << c.what << ": " << end.errors;
    // Every case, including the interrupted one, must remove the ".partial" file as well as the
    // video.
    EXPECT_TRUE(LeftNothing()) << c.what;
  }
}

}  // namespace
