/*
 * Tests command-line parsing and the run settings derived from it. Each test passes a list of
 * arguments through Parse, which puts a program name in front the way main receives it, then
 * checks the Options fields or the error text that ParseOptions fills. RunConfigOf then combines
 * parsed Options with an Environment lookup to build a compat::RunConfig, and its whole result is
 * compared with one written out field by field. The cases pin the accepted ranges, which options
 * must go together, and which message reports a mistake.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compat/run_config.h"
#include "driver/desktop/options.h"
#include "driver/desktop/run_mode.h"

namespace {

// The list is taken by value, so putting the program name at the front leaves the caller's list
// alone, and argument counting starts after it as ParseOptions expects.
bool Parse(std::vector<const char*> arguments, Options& options, std::string& error) {
  arguments.insert(arguments.begin(), "morvane");
  return ParseOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(Options, NoArgumentsMeansThePlainShow) {
  Options options;
  std::string error;
  ASSERT_TRUE(Parse({}, options, error));
  // With no arguments every flag stays false and no frames directory is set.
  EXPECT_FALSE(options.windowed || options.silent || options.vsync || options.debug);
  EXPECT_TRUE(options.framesDirectory.empty());
}

TEST(Options, ReadsFlagsAndFrameSettings) {
  Options options;
  std::string error;
  // --from, --to and --fps are only accepted alongside --frames or --capture, so --frames out is
  // what makes this line valid; --to also takes fractional seconds, such as 35.5.
  ASSERT_TRUE(Parse({"--windowed", "--silent", "--vsync", "--debug", "--frames", "out", "--from",
                     "30", "--to", "35.5", "--fps", "25"},
                    options, error))
      << error;
  EXPECT_TRUE(options.windowed && options.silent && options.vsync && options.debug);
  EXPECT_EQ(options.framesDirectory, "out");
  EXPECT_EQ(options.from, 30.0);
  EXPECT_EQ(options.to, 35.5);
  EXPECT_EQ(options.fps, 25);
}

TEST(Options, ReadsHelpAndVersion) {
  Options options;
  std::string error;
  // The short -h and --version are read in one line; a fresh Options for --help then shows that
  // help alone does not set version.
  ASSERT_TRUE(Parse({"-h", "--version"}, options, error)) << error;
  EXPECT_TRUE(options.help && options.version);
  Options longForm;
  ASSERT_TRUE(Parse({"--help"}, longForm, error)) << error;
  EXPECT_TRUE(longForm.help && !longForm.version);
}

TEST(Options, ReadsCaptureSettings) {
  Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--capture", "show.mp4", "--scale", "3", "--fps", "30", "--stats"}, options,
                    error))
      << error;
  EXPECT_EQ(options.captureFile, "show.mp4");
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.fps, 30);
  EXPECT_TRUE(options.stats);
  // Captures is true here because a capture file was given.
  EXPECT_TRUE(Captures(options));
}

TEST(Options, RefusesWhatItCannotUnderstand) {
  // Each entry breaks one rule: an unknown name; a missing or empty value; fps outside 1 to 240 or
  // with trailing text; from and to negative, not finite, or reversed; timing without an output;
  // capture and frames together; scale outside 1 to 8, or scale without capture; a resolution that
  // is malformed, not 4:3, under 640x480 or overflowing, or auto together with frames; msaa other
  // than 0, 2, 4 or 8.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},
      {"--frames"},
      {"--frames", ""},
      {"--frames", "out", "--fps", "0"},
      {"--frames", "out", "--fps", "241"},
      {"--frames", "out", "--fps", "30x"},
      {"--frames", "out", "--from", "-1"},
      {"--frames", "out", "--from", "nan"},
      {"--frames", "out", "--to", "inf"},
      {"--frames", "out", "--from", "10", "--to", "5"},
      {"--from", "10"},
      {"--fps", "30"},
      {"--capture", ""},
      {"--capture", "a.mp4", "--frames", "out"},
      {"--capture", "a.mp4", "--scale", "0"},
      {"--capture", "a.mp4", "--scale", "9"},
      {"--frames", "out", "--scale", "2"},
      {"--scale", "2"},
      {"--resolution"},
      {"--resolution", "1920x1080"},
      {"--resolution", "1920"},
      {"--resolution", "x1440"},
      {"--resolution", "1920x"},
      {"--resolution", "abcxdef"},
      {"--resolution", "0x0"},
      {"--resolution", "-640x-480"},
      {"--resolution", "+1920x1440"},
      {"--resolution", " 1920x1440"},
      {"--resolution", "1920.0x1440"},
      {"--resolution", "320x240"},
      {"--resolution", "99999999999999999999x3"},
      {"--frames", "out", "--resolution", "auto"},
      {"--msaa", "3"},
      {"--msaa", "1"},
      {"--msaa", "16"},
      {"--msaa", "-4"},
      {"--msaa", "four"},
  };
  for (const auto& arguments : bad) {
    Options options;
    std::string error;
    EXPECT_FALSE(Parse(arguments, options, error)) << arguments.front();
    // Every refusal must also leave a message, not only return false.
    EXPECT_FALSE(error.empty());
  }
}

// An upper-case X is accepted between the numbers, and auto sets automatic with a width and height
// of 0.
TEST(Options, ReadsTheResolutionAndMultisampling) {
  const struct {
    std::vector<const char*> arguments;
    bool automatic;
    int width, height, msaa;
  } cases[] = {
      {{"--resolution", "1920x1440", "--msaa", "4"}, false, 1920, 1440, 4},
      {{"--resolution", "640X480", "--msaa", "0"}, false, 640, 480, 0},
      {{"--resolution", "auto", "--msaa", "8"}, true, 0, 0, 8},
      {{"--capture", "a.mp4", "--resolution", "2880x2160", "--msaa", "2"}, false, 2880, 2160, 2},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    ASSERT_TRUE(Parse(c.arguments, options, error)) << error;
    // resolution and msaa are tested for presence, not for being non-zero, so the case with --msaa
    // 0 passes this line and then checks the stored 0.
    ASSERT_TRUE(options.resolution && options.msaa);
    EXPECT_EQ(options.resolution->automatic, c.automatic);
    EXPECT_EQ(options.resolution->width, c.width);
    EXPECT_EQ(options.resolution->height, c.height);
    EXPECT_EQ(*options.msaa, c.msaa);
  }
  Options plain;
  std::string error;
  ASSERT_TRUE(Parse({}, plain, error));
  // Without these options both stay unset rather than holding a default.
  EXPECT_FALSE(plain.resolution || plain.msaa);
}

TEST(Options, ResolutionMessagesNameTheProblem) {
  const struct {
    const char* value;
    const char* said;
  } cases[] = {
      {"1920x1080", "is not 4:3, the shape of the picture (for example 1440x1080 or 1600x1200)"},
      {"1000x1000", "(for example 1280x960 or 1400x1050)"},
      {"700x400", "(for example 640x480)"},
      {"6000x5000", "(for example 4096x3072)"},
      {"320x240", "smaller than the show's own 640x480"},
      {"wide", "give WIDTHxHEIGHT"},
      {"70000x52500", "too large"},
  };
  // Only the named part of each message has to appear, found with find, so the rest of the wording
  // is free to change.
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(Parse({"--resolution", c.value}, options, error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
}

// Whatever the line holds, the message names its first fault, in the program's own words.
TEST(Options, MessagesNameTheFirstFault) {
  // The fault reported is the first one in argument order: --bogus before --fps 0 names the
  // option, and the reverse order names fps. A joined value on a flag, a bare word and -- are each
  // read as unknown options, not as a value, a file or an end marker.
  const struct {
    std::vector<const char*> arguments;
    const char* error;
  } cases[] = {
      {{"--bogus", "--fps", "0"}, "unknown option '--bogus'"},
      {{"--fps", "0", "--bogus"}, "--fps needs a whole number, 1 to 240"},
      {{"--frames", "out", "--scale", "9", "--fps", "0"}, "--scale needs a whole number, 1 to 8"},
      {{"--windowed", "--frames"}, "--frames needs a value"},
      {{"--silent=no"}, "unknown option '--silent=no'"},
      {{"--fps="}, "unknown option '--fps='"},
      {{"show.mp4"}, "unknown option 'show.mp4'"},
      {{"--", "--windowed"}, "unknown option '--'"},
      {{"--msaa", "0x4"}, "--msaa takes 0 (none), 2, 4 or 8 samples, not '0x4'"},
      {{"--frames", "out", "--to", "nan"}, "--to needs a number of seconds, 0 or more"},
      {{"--frames", ""}, "--frames needs a directory"},
      {{"--capture", ""}, "--capture needs a file name"},
      {{"--fps", "30"}, "--from, --to and --fps go with --frames or --capture"},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(Parse(c.arguments, options, error)) << c.error;
    // The whole message must match, word for word.
    EXPECT_EQ(error, c.error);
  }
}

// Whole numbers are decimal, leading zeros and all; a value given again replaces the first.
TEST(Options, ReadsWholeNumbersInBaseTenAndTheLastOfRepeatedValues) {
  Options options;
  std::string error;
  // Leading zeros are read as decimal, so 010 gives 10 rather than 8, and 08 is accepted; for
  // every option given twice, the later value wins.
  ASSERT_TRUE(
      Parse({"--capture", "a.mp4", "--capture", "b.mp4", "--fps", "010", "--scale", "08", "--msaa",
             "08", "--resolution", "auto", "--resolution", "1920x1440", "--windowed", "--windowed"},
            options, error))
      << error;
  EXPECT_EQ(options.captureFile, "b.mp4");
  EXPECT_EQ(options.fps, 10);
  EXPECT_EQ(options.scale, 8);
  EXPECT_EQ(options.msaa, 8);
  ASSERT_TRUE(options.resolution);
  EXPECT_FALSE(options.resolution->automatic);
  EXPECT_EQ(options.resolution->width, 1920);
  EXPECT_TRUE(options.windowed);
  // A hex prefix is refused, even though fps 16 would be in range.
  EXPECT_FALSE(Parse({"--frames", "out", "--fps", "0x10"}, options, error));
}

// A value may also be joined to its option's name; a name stays exact.
TEST(Options, TakesAValueJoinedByAnEqualsSign) {
  Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--frames=out", "--fps=25"}, options, error)) << error;
  EXPECT_EQ(options.framesDirectory, "out");
  EXPECT_EQ(options.fps, 25);
  // Names are matched case-sensitively, and the message quotes the whole argument, the value
  // included.
  EXPECT_FALSE(Parse({"--Frames=out"}, options, error));
  EXPECT_EQ(error, "unknown option '--Frames=out'");
}

// Live, the picture follows the window and is multisampled unless told otherwise; frames for
// files are drawn off-screen at the original size. Two knobs come from the environment.
TEST(RunConfigOf, FollowsTheOptionsAndTheEnvironment) {
  // The render settings of a plain live run: the size follows the window and the sample count is
  // left automatic.
  constexpr compat::RenderSettings kLive{.followWindow = true,
                                         .samples = compat::kAutomaticSamples};
  const struct {
    std::vector<const char*> arguments;
    std::map<std::string, std::string> environment;
    // Fields not named in a case keep their defaults, so each expected value also asserts that
    // everything else stays at its default.
    compat::RunConfig expected;
  } cases[] = {
      {{}, {}, {.render = kLive}},
      {{"--windowed", "--silent", "--vsync", "--debug"},
       {},
       {.windowed = true, .vsync = true, .silent = true, .debugOutput = true, .render = kLive}},
      {{"--resolution", "1280x960", "--msaa", "2"},
       {},
       {.render = {.width = 1280, .height = 960, .samples = 2}}},
      {{"--resolution", "auto", "--msaa", "0"},
       {},
       {.render = {.followWindow = true, .samples = 0}}},
      {{"--frames", "out"},
       {},
       {.windowed = true, .presentToWindow = false, .onScreenMessages = false, .offscreen = true}},
      {{"--capture", "show.mp4", "--resolution", "1920x1440", "--msaa", "4", "--silent"},
       {},
       {.windowed = true,
        .silent = true,
        .presentToWindow = false,
        .onScreenMessages = false,
        .offscreen = true,
        .render = {.width = 1920, .height = 1440, .samples = 4}}},
      {{},
       {{"MORVANE_WEBGL2_ONLY", "1"}},
       {.render = {.followWindow = true, .samples = compat::kAutomaticSamples, .webGl2Only = true}}},
      {{}, {{"MORVANE_WEBGL2_ONLY", "yes"}}, {.render = kLive}},
      {{}, {{"MORVANE_POSITION_LOG", "/tmp/positions.txt"}},
       {.render = kLive, .positionLog = "/tmp/positions.txt"}},
      {{}, {{"MORVANE_HOLD_MUSIC_AT", "52.5"}}, {.render = kLive, .heldMusicSeconds = 52.5}},
      {{}, {{"MORVANE_HOLD_MUSIC_AT", "5s"}}, {.render = kLive}},
      {{}, {{"MORVANE_HOLD_MUSIC_AT", "-1"}}, {.render = kLive}},
      {{}, {{"MORVANE_HOLD_MUSIC_AT", "nan"}}, {.render = kLive}},
  };
  // The frames and capture cases do not get kLive: unless given a resolution they render at the
  // default settings off-screen, and they turn off presenting and on-screen messages. Only 1 turns
  // on MORVANE_WEBGL2_ONLY, and a hold time is only taken when it is a plain non-negative number,
  // so 5s, -1 and nan are ignored.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " " + testing::PrintToString(c.environment));
    Options options;
    std::string error;
    ASSERT_TRUE(Parse(c.arguments, options, error)) << error;
    // The lookup returns a pointer into the case's map, or nullptr for a name the case does not
    // set, which reads like an unset variable.
    const Environment environment = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(RunConfigOf(options, environment), c.expected);
  }
}

}  // namespace
