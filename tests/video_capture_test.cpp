// Capture to video as a user runs it: the program, ffmpeg, and the file they leave behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/png_file.h"
#include "support/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using test_support::Outcome;
using test_support::Picture;

// "stream.0.width" -> "640", ... from ffprobe's flat output.
std::map<std::string, std::string> Probe(const std::string& file) {
  const std::string command =
      "ffprobe -v error -count_frames -of flat=s=. -show_entries "
      "stream=codec_type,codec_name,width,height,pix_fmt,nb_read_frames,duration:"
      "format=duration '" + file + "'";
  std::map<std::string, std::string> fields;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return fields;
  char line[512];
  while (std::fgets(line, sizeof(line), pipe)) {
    std::string text(line);
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    std::string value = text.substr(equals + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '"')) value.pop_back();
    if (!value.empty() && value.front() == '"') value.erase(0, 1);
    fields[text.substr(0, equals)] = value;
  }
  pclose(pipe);
  return fields;
}

double Number(const std::map<std::string, std::string>& fields, const std::string& key) {
  const auto found = fields.find(key);
  return found == fields.end() ? -1.0 : std::atof(found->second.c_str());
}

// The mean difference of two pictures of the same size, per channel, 0 to 255.
double MeanDifference(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

class VideoCaptureTest : public test_support::ProgramFixture {
 protected:
  std::string Video() const { return folder + "/show.mp4"; }
  bool LeftNothing() const { return !fs::exists(Video()) && !fs::exists(Video() + ".partial"); }
};

TEST_F(VideoCaptureTest, EncodesTheFramesWithTheMusicAndCutsAtTheEnd) {
  UseTheShowsData();
  const Outcome outcome = Run("--capture '" + Video() + "' --from 60 --to 62 --fps 30");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_FALSE(fs::exists(Video() + ".partial"));
  const auto probe = Probe(Video());
  EXPECT_EQ(probe.at("streams.stream.0.codec_type"), "video");
  EXPECT_EQ(probe.at("streams.stream.0.codec_name"), "h264");
  EXPECT_EQ(probe.at("streams.stream.0.pix_fmt"), "yuv420p");
  EXPECT_EQ(Number(probe, "streams.stream.0.width"), 640);
  EXPECT_EQ(Number(probe, "streams.stream.0.height"), 480);
  EXPECT_EQ(Number(probe, "streams.stream.0.nb_read_frames"), 61);  // 60 s to 62 s, both drawn
  EXPECT_NEAR(Number(probe, "streams.stream.0.duration"), 61.0 / 30.0, 0.001);
  EXPECT_EQ(probe.at("streams.stream.1.codec_type"), "audio");
  EXPECT_EQ(probe.at("streams.stream.1.codec_name"), "mp3");
  // The music is cut to the picture, to within one of its own frames (26 ms).
  EXPECT_NEAR(Number(probe, "streams.stream.1.duration"), 61.0 / 30.0, 0.03);
  EXPECT_NEAR(Number(probe, "format.duration"), 61.0 / 30.0, 0.03);
  EXPECT_NE(outcome.output.find("100%  frame 61/61"), std::string::npos) << outcome.output;
}

TEST_F(VideoCaptureTest, EnlargesByAWholeFactor) {
  UseTheShowsData();
  const Outcome outcome = Run("--capture '" + Video() + "' --from 30 --to 30.2 --fps 10 --scale 2");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const auto probe = Probe(Video());
  EXPECT_EQ(Number(probe, "streams.stream.0.width"), 1280);
  EXPECT_EQ(Number(probe, "streams.stream.0.height"), 960);
  EXPECT_EQ(Number(probe, "streams.stream.0.nb_read_frames"), 3);
}

// The video holds the very frames --frames writes, each in its place: decoded, every frame is
// within the encoder's loss (colour at half resolution) of the PNG file of the same number.
TEST_F(VideoCaptureTest, HoldsTheSameFramesAsTheFrameFiles) {
  UseTheShowsData();
  const std::string frames = folder + "/frames";
  const std::string decoded = folder + "/decoded.rgb";
  ASSERT_EQ(Run("--frames '" + frames + "' --from 13.5 --to 14 --fps 10").status, 0);
  ASSERT_EQ(Run("--capture '" + Video() + "' --from 13.5 --to 14 --fps 10").status, 0);
  // Raw pixels rather than PNG files, which ffmpeg would tag with a gamma that readers apply.
  const std::string decode = "ffmpeg -v error -i '" + Video() +
                             "' -f rawvideo -pix_fmt rgb24 '" + decoded + "'";
  ASSERT_EQ(std::system(decode.c_str()), 0);
  std::ifstream video(decoded, std::ios::binary);
  for (int frame = 135; frame <= 140; ++frame) {
    Picture written;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame_%06d.png", frame);
    ASSERT_TRUE(test_support::ReadPicture(frames + name, written)) << name;
    Picture fromVideo = written;
    ASSERT_TRUE(video.read(reinterpret_cast<char*>(fromVideo.rgb.data()),
                           static_cast<std::streamsize>(fromVideo.rgb.size())))
        << frame;
    EXPECT_LT(MeanDifference(written, fromVideo), 4.0) << frame;
  }
  EXPECT_EQ(video.peek(), EOF);
}

TEST_F(VideoCaptureTest, FailuresLeaveNoFileBehind) {
  UseTheShowsData();
  // An encoder that takes a few frames and gives up.
  fs::create_directories(folder + "/bin");
  std::ofstream(folder + "/bin/ffmpeg") << "#!/bin/sh\nhead -c 3000000 > /dev/null\nexit 3\n";
  fs::permissions(folder + "/bin/ffmpeg", fs::perms::owner_all);

  struct Case {
    std::string what;
    std::string output;
    std::string before;
    std::string message;
  };
  const Case cases[] = {
      {"no ffmpeg", Video(), "PATH=/nonexistent", "cannot find the program 'ffmpeg'"},
      {"Ctrl-C", Video(), "timeout --preserve-status -s INT 3", "interrupted"},
      {"no such folder", folder + "/missing/show.mp4", "", "cannot write " + folder + "/missing"},
      {"ffmpeg gives up", Video(), "PATH='" + folder + "/bin':\"$PATH\"",
       "ffmpeg ended with exit status 3"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run("--capture '" + c.output + "' --to 60", c.before);
    EXPECT_EQ(outcome.status, 1) << c.what;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.what << ": " << outcome.output;
    EXPECT_TRUE(LeftNothing()) << c.what;
  }
}

}  // namespace
