// SoundSystem, SoundStream and SoundErrorText over the audio stand-in, with no sound card: the
// stand-in runs silent and the clock is pinned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/bass/bass.h"
#include "compat/bass/bass_testing.h"
#include "compat/clock.h"
#include "compat/run_config.h"
#include "platform/sound_error_text.h"
#include "platform/sound_stream.h"
#include "platform/sound_system.h"
#include "support/scoped_run_config.h"
#include "support/temp_files.h"
#include "support/test_mp3.h"

namespace {

// The exact text SoundSystem sends to the debug sink when another SoundSystem is alive, trailing
// newline included, so any change of wording fails the comparison.
const char* const kSecondInstanceWarning =
    "Warning: The sound class was already instantiated, keep in mind that Bass is not object "
    "oriented and can only be used by one class at a time.\n";
// The one debug line expected when an initialised SoundSystem is destroyed; the destroy test
// requires it to be the only line captured.
const char* const kFreeMessage =
    "Calling BASS_Free().. this automatically releases all of Bass' resources.\n";

// Codes 0 to -15 each have their own text, and both -16 and the positive 5 fall to the shared
// unknown text; EXPECT_STREQ compares whole strings, so the trailing newlines on only some texts
// are part of the contract.
TEST(SoundErrorTextTest, EveryCodeHasItsText) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {0, "No error occured.\n"},
      {-1, "Fatal undocumented error occured.\n"},
      {-2, "Sound system already initialized!"},
      {-3, "Default sound device number was not accepted. Do you have a sound device installed?"},
      {-4,
       "No driver available for the default sound device. Do you have a sound device "
       "installed?"},
      {-5,
       "The default sound device does not support output at the given sample rate in 16 bit "
       "stereo."},
      {-6, "Out of memory."},
      {-7, "Unknown error reported."},
      {-8, "Sound system not initialized!"},
      {-9, "You tried to use a function that isn't implemented yet ;)"},
      {-10,
       "When loading a stream file from memory, you can't supply the startOff and useLen "
       "parameters."},
      {-11, "Could not stream the specified file. Does it exist or is it corrupt perhaps?"},
      {-12,
       "Next time first create a stream before trying to play it, or obtain information "
       "about it."},
      {-13, "Unable to play the stream. Is the sound system properly initialized?"},
      {-14, "Unable to retrieve the channel's attributes."},
      {-15, "Could not set the channel's position."},
      {-16, "Unknown error code.\n"},
      {5, "Unknown error code.\n"},
  };
  for (const Case& c : cases) EXPECT_STREQ(SoundErrorText(c.code), c.text) << "code " << c.code;
}

// Every test starts from a freed library with zeroed call counters and faults, a manual clock at
// 50.0 s and debug output captured in debugLines_; TearDown puts the real clock and an empty sink
// back so later tests are unaffected.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freeing before the reset releases anything an earlier test left initialised, and the reset
    // then wipes that call from the counters.
    BASS_Free();
    compat::bass_testing::ResetAll();
    // 50.0 s is the baseline: moving the clock to 52.0 later must give exactly two seconds of
    // stream position.
    compat::UseManualClock(50.0);
    // The lambda captures this, so TearDown clears the sink before the fixture and its vector are
    // destroyed.
    compat::SetDebugSink([this](const char* text) { debugLines_.emplace_back(text); });
  }

  void TearDown() override {
    compat::SetDebugSink(nullptr);
    BASS_Free();
    compat::UseRealClock();
    compat::bass_testing::ResetAll();
  }

  // A failed write is only a non-fatal expectation; the path is still returned, and the test then
  // sees the create call fail.
  static std::string WriteMp3(const std::vector<std::uint8_t>& bytes) {
    const std::string path = test_support::TempPath("music.mp3");
    EXPECT_TRUE(test_support::WriteBytes(path, bytes));
    return path;
  }

  std::vector<std::string> debugLines_;

 private:
  // A member, so the silent run config is in force from before SetUp until after TearDown.
  test_support::ScopedRunConfig silent_{compat::RunConfig{.silent = true}};
};

// The warning is per live instance: it comes once, when the second is constructed while the first
// lives, never on destruction, and a system made after both are gone is alone again, so the count
// stays 1.
TEST_F(SoundTest, SecondLiveSystemWarnsOnceAtItsConstruction) {
  {
    SoundSystem first;
    EXPECT_TRUE(debugLines_.empty());
    {
      SoundSystem second;
      ASSERT_EQ(debugLines_.size(), 1u);
      EXPECT_EQ(debugLines_[0], kSecondInstanceWarning);
    }
    EXPECT_EQ(debugLines_.size(), 1u);
  }
  // Both are gone: the next one is the only one again.
  SoundSystem again;
  EXPECT_EQ(debugLines_.size(), 1u);
}

// A second Init answers -2 without touching the library: init and start stay at one call each, and
// nothing is stopped or freed while the object lives.
TEST_F(SoundTest, InitTwiceLeavesTheLibraryAlone) {
  SoundSystem sound;
  ASSERT_EQ(sound.Init(44100, nullptr), 0);
  EXPECT_EQ(sound.Init(44100, nullptr), -2);
  const auto& calls = compat::bass_testing::Calls();
  EXPECT_EQ(calls.init, 1);
  EXPECT_EQ(calls.start, 1);
  EXPECT_EQ(calls.stop, 0);
  EXPECT_EQ(calls.free, 0);
}

// Each library init error becomes its own status, -3 to -7, matching the device, driver, format,
// memory and unknown texts; a failed Init never starts the library.
TEST_F(SoundTest, InitFailuresMapToSoundStatuses) {
  struct Case {
    int libraryError;
    int status;
  };
  const Case cases[] = {
      {BASS_ERROR_DEVICE, -3}, {BASS_ERROR_DRIVER, -4},  {BASS_ERROR_FORMAT, -5},
      {BASS_ERROR_MEM, -6},    {BASS_ERROR_UNKNOWN, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.libraryError);
    // Counters and captured lines are reset per case so the previous case's destroyed system does
    // not add to this one's counts.
    compat::bass_testing::ResetAll();
    compat::bass_testing::InjectedFaults().initError = c.libraryError;
    debugLines_.clear();
    {
      SoundSystem sound;
      EXPECT_EQ(sound.Init(44100, nullptr), c.status);
      EXPECT_EQ(compat::bass_testing::Calls().start, 0);
    }
    // Destroying it stops the library, but frees nothing it never had.
    EXPECT_EQ(compat::bass_testing::Calls().stop, 1);
    EXPECT_EQ(compat::bass_testing::Calls().free, 0);
    // No free message either: it is written only when the library is actually freed.
    EXPECT_TRUE(debugLines_.empty());
  }
}

// BASS_ERROR_ALREADY has no mapping, so Init treats it as success: it returns 0, starts the
// library, marks itself initialised, and the destructor frees once.
TEST_F(SoundTest, UnmappedInitErrorCountsAsInitialised) {
  compat::bass_testing::InjectedFaults().initError = BASS_ERROR_ALREADY;
  {
    SoundSystem sound;
    EXPECT_EQ(sound.Init(44100, nullptr), 0);
    EXPECT_EQ(compat::bass_testing::Calls().start, 1);
    EXPECT_EQ(sound.Init(44100, nullptr), -2) << "initialized is set";
  }
  EXPECT_EQ(compat::bass_testing::Calls().free, 1);
}

TEST_F(SoundTest, DestroyingAnInitialisedSystemFreesTheLibrary) {
  {
    SoundSystem sound;
    ASSERT_EQ(sound.Init(44100, nullptr), 0);
  }
  const auto& calls = compat::bass_testing::Calls();
  EXPECT_EQ(calls.stop, 1);
  EXPECT_EQ(calls.free, 1);
  ASSERT_EQ(debugLines_.size(), 1u);
  EXPECT_EQ(debugLines_[0], kFreeMessage);
  // A fresh BASS_Init succeeding shows the library state was really released, not only counted.
  EXPECT_TRUE(BASS_Init(-1, 44100, 0, nullptr)) << "the library was really freed";
}

// A default stream holds handle 0; Play reports -12 without calling the library, and Free on it
// does nothing.
TEST_F(SoundTest, NewStreamHasNothingToPlayOrFree) {
  SoundStream stream;
  EXPECT_EQ(stream.GetHandle(), 0u);
  EXPECT_EQ(stream.Play(false), -12);
  stream.Free();
  EXPECT_EQ(compat::bass_testing::Calls().streamPlay, 0);
  EXPECT_EQ(compat::bass_testing::Calls().streamFree, 0);
}

// The corrupt file is the first 300 bytes of a valid encoding. From memory, an offset or a length
// is refused as -10 before the library is reached; every other case calls the library once, any
// failure there becomes -11, and only success leaves a nonzero handle.
TEST_F(SoundTest, CreateFromFileOutcomes) {
  SoundSystem sound;
  ASSERT_EQ(sound.Init(44100, nullptr), 0);
  const std::vector<std::uint8_t> mp3 = test_support::EncodeTestMp3(1.0, 44100, 2);
  const std::string path = WriteMp3(mp3);
  const std::string corrupt = WriteMp3(std::vector<std::uint8_t>(mp3.begin(), mp3.begin() + 300));
  const std::string missing = test_support::TempPath("missing.mp3");

  struct Case {
    const char* what;
    bool fromMemory;
    const void* file;
    unsigned offset;
    unsigned length;
    int status;
    int libraryCalls;
  };
  const Case cases[] = {
      {"memory block with an offset", true, mp3.data(), 10, 0, -10, 0},
      {"memory block with a length", true, mp3.data(), 0, 10, -10, 0},
      // The library cannot know how long a block with no length is, and refuses it.
      {"memory block alone", true, mp3.data(), 0, 0, -11, 1},
      {"missing file", false, missing.c_str(), 0, 0, -11, 1},
      {"corrupt file", false, corrupt.c_str(), 0, 0, -11, 1},
      {"valid file", false, path.c_str(), 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zeroed per case so each row counts only its own call.
    compat::bass_testing::Calls().streamCreateFile = 0;
    SoundStream stream;
    EXPECT_EQ(stream.CreateFromFile(c.fromMemory, c.file, c.offset, c.length), c.status);
    EXPECT_EQ(compat::bass_testing::Calls().streamCreateFile, c.libraryCalls);
    EXPECT_EQ(stream.GetHandle() != 0, c.status == 0);
    stream.Free();
  }
}

// With the mono file first and the stereo one after it, an offset of monoSize must start at the
// stereo one, so the mono flag is clear; an offset that was dropped would stream the mono file.
TEST_F(SoundTest, FileOffsetReachesTheLibrary) {
  SoundSystem sound;
  ASSERT_EQ(sound.Init(44100, nullptr), 0);
  // A mono MP3 followed by a stereo one: only the offset tells which one is streamed.
  std::vector<std::uint8_t> bytes = test_support::EncodeTestMp3(1.0, 44100, 1);
  const unsigned monoSize = static_cast<unsigned>(bytes.size());
  const std::vector<std::uint8_t> stereo = test_support::EncodeTestMp3(1.0, 44100, 2);
  bytes.insert(bytes.end(), stereo.begin(), stereo.end());
  const std::string path = WriteMp3(bytes);

  SoundStream stream;
  ASSERT_EQ(stream.CreateFromFile(false, path.c_str(), monoSize, 0), 0);
  EXPECT_EQ(sound.GetChannelFlags(stream.GetHandle()) & BASS_SAMPLE_MONO, 0u);
  stream.Free();
}

TEST_F(SoundTest, PlayedStreamIsTheShowsClock) {
  SoundSystem sound;
  ASSERT_EQ(sound.Init(44100, nullptr), 0);
  SoundStream stream;
  ASSERT_EQ(stream.CreateFromFile(
                false, WriteMp3(test_support::EncodeTestMp3(3.0, 22050, 1)).c_str(), 0, 0),
            0);
  const HSTREAM handle = stream.GetHandle();

  // What the driver asks before playing: the frequency and the sample format.
  DWORD frequency = 0;
  EXPECT_EQ(sound.GetChannelAttributes(handle, &frequency, nullptr, nullptr), 0);
  EXPECT_EQ(frequency, 22050u);
  // Exact equality: the stream carries the seekable MP3 flag and mono, and no other flag.
  EXPECT_EQ(sound.GetChannelFlags(handle), BASS_MP3_SETPOS | BASS_SAMPLE_MONO);
  EXPECT_EQ(sound.SetChannelPosition(handle, 0), 0);

  ASSERT_EQ(stream.Play(false), 0);
  compat::SetManualClock(52.0);
  EXPECT_EQ(sound.GetChannelPosition(handle), 2u * 22050 * 2);
  // 132300 + 2 is one sample past the end, which is refused with -15.
  EXPECT_EQ(sound.SetChannelPosition(handle, 3u * 22050 * 2 + 2), -15) << "past the end";

  stream.Free();
  EXPECT_EQ(stream.GetHandle(), 0u);
  EXPECT_EQ(compat::bass_testing::Calls().streamFree, 1);
  // The handle is already 0, so a second Free makes no library call and the count stays at 1.
  stream.Free();
  EXPECT_EQ(compat::bass_testing::Calls().streamFree, 1);
}

TEST_F(SoundTest, QueriesOnAStreamThatIsGone) {
  SoundSystem sound;
  ASSERT_EQ(sound.Init(44100, nullptr), 0);
  SoundStream stream;
  ASSERT_EQ(stream.CreateFromFile(
                false, WriteMp3(test_support::EncodeTestMp3(1.0, 44100, 2)).c_str(), 0, 0),
            0);
  const HSTREAM handle = stream.GetHandle();
  // The object still holds the stale handle, so each call below reaches the library and reports
  // its own failure.
  BASS_StreamFree(handle);  // behind the object's back

  DWORD frequency = 0;
  EXPECT_EQ(stream.Play(false), -13);
  EXPECT_EQ(sound.GetChannelAttributes(handle, &frequency, nullptr, nullptr), -14);
  EXPECT_EQ(sound.SetChannelPosition(handle, 0), -15);
  // The two getters return the value itself rather than a status, so their failure shows as
  // 0xFFFFFFFF.
  EXPECT_EQ(sound.GetChannelFlags(handle), 0xFFFFFFFFu);
  EXPECT_EQ(sound.GetChannelPosition(handle), 0xFFFFFFFFu);
}

}  // namespace
