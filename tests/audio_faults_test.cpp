// The program run live (not frame by frame), so that it asks SDL for a real sound device: what the
// user sees without one, and with music that cannot be played through one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_files.h"
#include "support/test_mp3.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStreamMessage =
    "Tried to create a stream for: Data\\Demo.mp3.\n"
    "Could not stream the specified file. Does it exist or is it corrupt perhaps?\n";

class AudioFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = test_support::CopyProgram(test_support::TempPath("audio_faults"));
    fs::create_directories(program.folder + "/Data");
  }
  void TearDown() override { fs::remove_all(program.folder); }

  test_support::ProgramEnd Run(const std::vector<std::string>& arguments,
                               std::vector<std::string> environment) {
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    return test_support::RunProgram(program.executable, arguments, environment,
                                    std::chrono::seconds(60), program.folder + "/output");
  }

  test_support::ProgramCopy program;
};

TEST_F(AudioFaultsTest, WithoutASoundDeviceTheMessageSuggestsSilentMode) {
  const struct {
    const char* name;
    std::vector<std::string> environment;
    const char* text;
  } cases[] = {
      {"no audio driver",
       {"SDL_AUDIODRIVER=no-such-driver"},
       "No driver available for the default sound device. Do you have a sound device "
       "installed?\n"},
      // SDL's file-writing driver cannot open its file: a driver without a usable device.
      {"a driver whose device will not open",
       {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/nonexistent/folder/sound.raw"},
       "Default sound device number was not accepted. Do you have a sound device installed?\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::ProgramEnd end = Run({"--windowed"}, c.environment);
    EXPECT_EQ(test_support::Describe(end), "exit status 1");
    EXPECT_EQ(end.errors, std::string("Tried to initialize the sound system.\n") + c.text +
                              "No sound device could be opened: run with --silent to watch "
                              "without sound.\n");
    // The hint holds: with --silent the show gets past the sound system (to the music, which
    // this folder lacks).
    const test_support::ProgramEnd silent = Run({"--windowed", "--silent"}, c.environment);
    EXPECT_EQ(test_support::Describe(silent), "exit status 1");
    EXPECT_EQ(silent.errors, kStreamMessage);
  }
}

TEST_F(AudioFaultsTest, CorruptMusicIsRefusedWithASoundDeviceOpen) {
  const std::vector<std::uint8_t> mp3 = test_support::EncodeTestMp3(2.0, 44100, 2);
  std::vector<std::uint8_t> noise(mp3.size());
  std::mt19937 random(7);
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random() >> 24);
  std::vector<std::uint8_t> silenced = mp3;  // the frame headers' first bytes, then zeros
  std::fill(silenced.begin() + 300, silenced.end(), 0);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"noise", noise},
      {"the start of a first frame, then zeros", silenced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test_support::WriteBytes(program.folder + "/Data/Demo.mp3", c.bytes));
    const test_support::ProgramEnd end = Run({"--windowed"}, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(test_support::Describe(end), "exit status 1");
    EXPECT_EQ(end.errors, kStreamMessage);
  }
}

}  // namespace
