// The audio stand-in: streams, flags, attributes and above all the byte position, which is the
// show's clock.
#include "compat/bass/bass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "compat/bass/bass_testing.h"
#include "compat/bass/device_feed.h"
#include "compat/bass/mp3_source.h"
#include "compat/bass/play_position.h"
#include "compat/clock.h"
#include "compat/run_config.h"
#include "support/scoped_run_config.h"
#include "support/temp_files.h"
#include "support/test_mp3.h"

namespace {

constexpr DWORD kError = 0xFFFFFFFFu;
constexpr double kStart = 100.0;  // the manual clock's reading when a test begins

class BassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BASS_Free();
    compat::bass_testing::ResetAll();
    compat::UseManualClock(kStart);
  }

  void TearDown() override {
    BASS_Free();
    compat::UseRealClock();
    compat::bass_testing::ResetAll();
  }

  static HSTREAM StreamFromBytes(const std::vector<std::uint8_t>& bytes) {
    const std::string path = test_support::TempPath("stream.mp3");
    EXPECT_TRUE(test_support::WriteBytes(path, bytes));
    return BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_MP3_SETPOS);
  }

  static HSTREAM Stream(double seconds, int rate, int channels) {
    return StreamFromBytes(test_support::EncodeTestMp3(seconds, rate, channels));
  }

  // Initialised, output started, one stereo 44100 Hz stream of the given length.
  HSTREAM StartedStream(double seconds) {
    EXPECT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
    EXPECT_TRUE(BASS_Start());
    const HSTREAM stream = Stream(seconds, 44100, 2);
    EXPECT_NE(stream, 0u);
    return stream;
  }

 private:
  test_support::ScopedRunConfig silent_{compat::RunConfig{.silent = true}};
};

TEST_F(BassTest, StreamKeepsTheFilesFormat) {
  struct Case {
    int rate;
    int channels;
  };
  const Case cases[] = {{44100, 2}, {44100, 1}, {22050, 2}, {22050, 1}, {32000, 2}};
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    const HSTREAM stream = Stream(1.0, c.rate, c.channels);
    ASSERT_NE(stream, 0u);
    const DWORD mono = c.channels == 1 ? BASS_SAMPLE_MONO : 0;
    EXPECT_EQ(BASS_ChannelGetFlags(stream), BASS_MP3_SETPOS | mono);

    DWORD frequency = 0;
    DWORD volume = 0;
    int pan = 7;
    ASSERT_TRUE(BASS_ChannelGetAttributes(stream, &frequency, &volume, &pan));
    EXPECT_EQ(frequency, static_cast<DWORD>(c.rate));
    EXPECT_EQ(volume, 100u);
    EXPECT_EQ(pan, 0);
    EXPECT_TRUE(BASS_ChannelGetAttributes(stream, nullptr, nullptr, nullptr));

    // The exact length: the last frame is a valid position, one frame more is not.
    const DWORD frameBytes = static_cast<DWORD>(c.channels) * 2;
    const DWORD end = static_cast<DWORD>(c.rate) * frameBytes;
    EXPECT_TRUE(BASS_ChannelSetPosition(stream, end));
    EXPECT_EQ(BASS_ChannelGetPosition(stream), end);
    EXPECT_FALSE(BASS_ChannelSetPosition(stream, end + frameBytes));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
  }
}

TEST_F(BassTest, FlagsReportLoopingAndOnlyWhatTheStreamIs) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  const std::string path = test_support::TempPath("stereo.mp3");
  ASSERT_TRUE(test_support::WriteBytes(path, test_support::EncodeTestMp3(1.0, 44100, 2)));
  // Asking for 8-bit mono does not make a 16-bit stereo stream either.
  const HSTREAM stream = BASS_StreamCreateFile(
      FALSE, path.c_str(), 0, 0, BASS_MP3_SETPOS | BASS_SAMPLE_8BITS | BASS_SAMPLE_MONO);
  ASSERT_NE(stream, 0u);
  EXPECT_EQ(BASS_ChannelGetFlags(stream), BASS_MP3_SETPOS);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP));
  EXPECT_EQ(BASS_ChannelGetFlags(stream), BASS_MP3_SETPOS | BASS_SAMPLE_LOOP);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  EXPECT_EQ(BASS_ChannelGetFlags(stream), BASS_MP3_SETPOS);
}

TEST_F(BassTest, PositionFollowsTheClockFromPlay) {
  const HSTREAM stream = StartedStream(3.0);
  compat::SetManualClock(kStart + 1.0);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u) << "not played yet";

  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  struct Case {
    double elapsed;
    DWORD bytes;
  };
  const Case cases[] = {{0.0, 0}, {0.5, 88200}, {1.5, 264600}, {2.25, 396900}, {2.999, 529020}};
  for (const Case& c : cases) {
    compat::SetManualClock(kStart + 1.0 + c.elapsed);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), c.bytes) << "after " << c.elapsed << " s";
  }
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
}

TEST_F(BassTest, PositionNeverGoesBackAndRunsOnInSilencePastTheEnd) {
  const HSTREAM stream = StartedStream(2.0);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  compat::SetManualClock(kStart + 1.0);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 176400u);
  compat::SetManualClock(kStart + 0.5);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 176400u) << "the clock went back, the sound does not";
  // A 2 s stream: the show's time must not stop with its music.
  compat::SetManualClock(kStart + 10.0);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 10u * 176400u);
  compat::SetManualClock(kStart + 20.0);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 20u * 176400u);
}

TEST_F(BassTest, SetPositionMovesThePlayingStream) {
  const HSTREAM stream = StartedStream(3.0);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  compat::SetManualClock(kStart + 2.0);
  ASSERT_TRUE(BASS_ChannelSetPosition(stream, 44100 * 4));
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 176400u) << "back to 1 s, though the clock is at 2 s";
  compat::SetManualClock(kStart + 2.5);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 264600u);
  // A position inside a frame falls to the frame's start.
  ASSERT_TRUE(BASS_ChannelSetPosition(stream, 7));
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 4u);
  // Play with flush starts over; without it the stream goes on.
  compat::SetManualClock(kStart + 3.0);
  ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 4u + 88200u);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u);
}

TEST_F(BassTest, PositionIsExactOnEveryFrameOfTheVirtualClock) {
  compat::UseVirtualClock(60);
  for (int i = 0; i < 10000; ++i) compat::AdvanceVirtualClock();  // far from 0, as late in the show
  const HSTREAM stream = StartedStream(5.0);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  for (DWORD frame = 0; frame < 300; ++frame) {
    ASSERT_EQ(BASS_ChannelGetPosition(stream), frame * 735 * 4) << "frame " << frame;
    compat::AdvanceVirtualClock();
  }
}

TEST_F(BassTest, PositionHoldsWhileTheOutputIsStopped) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  const HSTREAM stream = Stream(3.0, 44100, 2);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  compat::SetManualClock(kStart + 1.0);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u) << "the output has not been started";
  ASSERT_TRUE(BASS_Start());
  compat::SetManualClock(kStart + 1.5);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 88200u);
  ASSERT_TRUE(BASS_Stop());
  compat::SetManualClock(kStart + 2.5);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 88200u);
  ASSERT_TRUE(BASS_Start());
  compat::SetManualClock(kStart + 3.0);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 176400u);
}

TEST_F(BassTest, LoopingStreamWrapsAround) {
  const HSTREAM stream = StartedStream(2.0);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP));
  compat::SetManualClock(kStart + 2.5);
  EXPECT_EQ(BASS_ChannelGetPosition(stream), 88200u);
}

TEST_F(BassTest, InjectedPositionFailureReportsAllBits) {
  const HSTREAM stream = StartedStream(1.0);
  ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
  compat::bass_testing::InjectedFaults().failPositionQueries = true;
  EXPECT_EQ(BASS_ChannelGetPosition(stream), kError);
  EXPECT_EQ(compat::bass_testing::Calls().channelGetPosition, 1);
}

TEST_F(BassTest, UnknownHandlesAreRefused) {
  const HSTREAM stream = StartedStream(1.0);
  ASSERT_TRUE(BASS_StreamFree(stream));
  for (const DWORD handle : {0u, stream, 12345u}) {
    SCOPED_TRACE(handle);
    EXPECT_FALSE(BASS_StreamPlay(handle, TRUE, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_StreamFree(handle));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelGetFlags(handle), kError);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    DWORD frequency = 0;
    EXPECT_FALSE(BASS_ChannelGetAttributes(handle, &frequency, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_ChannelSetPosition(handle, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelGetPosition(handle), kError);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  }
}

TEST_F(BassTest, LifecycleOfTheLibrary) {
  EXPECT_EQ(Stream(1.0, 44100, 2), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_FALSE(BASS_Start());
  EXPECT_FALSE(BASS_Stop());
  EXPECT_FALSE(BASS_Free());
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);

  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);

  const HSTREAM first = Stream(1.0, 44100, 2);
  const HSTREAM second = Stream(1.0, 44100, 1);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);

  // Free releases every stream and lets the library start again.
  ASSERT_TRUE(BASS_Free());
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  EXPECT_EQ(BASS_ChannelGetFlags(first), kError);
  EXPECT_EQ(BASS_ChannelGetFlags(second), kError);
  EXPECT_NE(Stream(1.0, 44100, 2), 0u);

  const auto& calls = compat::bass_testing::Calls();
  EXPECT_EQ(calls.init, 3);
  EXPECT_EQ(calls.free, 2);
  EXPECT_EQ(calls.streamCreateFile, 4);
}

TEST_F(BassTest, InjectedInitErrorIsReported) {
  compat::bass_testing::InjectedFaults().initError = BASS_ERROR_DRIVER;
  EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DRIVER);
  EXPECT_FALSE(BASS_Start()) << "nothing was initialised";
}

TEST_F(BassTest, StreamsComeFromFileRangesAndMemoryBlocks) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  const std::vector<std::uint8_t> mono = test_support::EncodeTestMp3(1.0, 22050, 1);
  const std::vector<std::uint8_t> stereo = test_support::EncodeTestMp3(1.0, 44100, 2);
  std::vector<std::uint8_t> both = mono;
  both.insert(both.end(), stereo.begin(), stereo.end());
  const std::string path = test_support::TempPath("both.mp3");
  ASSERT_TRUE(test_support::WriteBytes(path, both));
  const DWORD monoSize = static_cast<DWORD>(mono.size());
  const DWORD stereoSize = static_cast<DWORD>(stereo.size());

  struct Case {
    const char* what;
    BOOL memory;
    DWORD offset;
    DWORD length;
    int error;  // BASS_OK: a stream, mono or not as expected
    bool mono;
  };
  const Case cases[] = {
      {"file, first part", FALSE, 0, monoSize, BASS_OK, true},
      {"file, from the second part", FALSE, monoSize, 0, BASS_OK, false},
      {"file, second part exactly", FALSE, monoSize, stereoSize, BASS_OK, false},
      {"file, past its end", FALSE, monoSize + stereoSize, 0, BASS_ERROR_FILEFORM, false},
      {"memory, first part", TRUE, 0, monoSize, BASS_OK, true},
      {"memory, second part", TRUE, monoSize, stereoSize, BASS_OK, false},
      {"memory of unknown size", TRUE, 0, 0, BASS_ERROR_ILLPARAM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const void* source = c.memory ? static_cast<const void*>(both.data()) : path.c_str();
    const HSTREAM stream = BASS_StreamCreateFile(c.memory, source, c.offset, c.length, 0);
    EXPECT_EQ(BASS_ErrorGetCode(), c.error);
    if (c.error != BASS_OK) {
      EXPECT_EQ(stream, 0u);
      continue;
    }
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(BASS_ChannelGetFlags(stream) & BASS_SAMPLE_MONO, c.mono ? BASS_SAMPLE_MONO : 0u);
  }

  EXPECT_EQ(BASS_StreamCreateFile(FALSE, test_support::TempPath("missing.mp3").c_str(), 0, 0, 0),
            0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  EXPECT_EQ(BASS_StreamCreateFile(FALSE, ::testing::TempDir().c_str(), 0, 0, 0), 0u)
      << "a directory is not a file";
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
}

TEST_F(BassTest, UndecodableBytesMakeNoStream) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  const std::vector<std::uint8_t> mp3 = test_support::EncodeTestMp3(1.0, 44100, 2);
  const std::string text = "This is not an MP3 file, only words. ";
  std::vector<std::uint8_t> words;
  while (words.size() < 8192) words.insert(words.end(), text.begin(), text.end());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"only the start of the first frame", {mp3.begin(), mp3.begin() + 300}},
      {"zeros", std::vector<std::uint8_t>(8192, 0)},
      {"text", words},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StreamFromBytes(c.bytes), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
  }
}

// Damaged data may or may not give a stream, but never a crash nor a stream that misbehaves.
TEST_F(BassTest, DamagedBytesNeverBreakTheLibrary) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr));
  ASSERT_TRUE(BASS_Start());
  const std::vector<std::uint8_t> mp3 = test_support::EncodeTestMp3(1.0, 44100, 2);
  std::mt19937 random(1234);
  std::vector<std::vector<std::uint8_t>> inputs;
  for (std::size_t cut = 1; cut < mp3.size(); cut += mp3.size() / 23) {
    inputs.emplace_back(mp3.begin(), mp3.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  for (int i = 0; i < 8; ++i) {
    std::vector<std::uint8_t> noise(4096);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    inputs.push_back(noise);
    std::vector<std::uint8_t> flipped = mp3;  // sound with scattered damage
    for (int hit = 0; hit < 40; ++hit) flipped[random() % flipped.size()] ^= 0xFF;
    inputs.push_back(flipped);
  }
  int streams = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    const HSTREAM stream =
        BASS_StreamCreateFile(TRUE, inputs[i].data(), 0, static_cast<DWORD>(inputs[i].size()), 0);
    if (stream == 0) {
      EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
      continue;
    }
    ++streams;
    EXPECT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
    compat::SetManualClock(kStart + 1000.0);
    EXPECT_NE(BASS_ChannelGetPosition(stream), kError);
    EXPECT_TRUE(BASS_ChannelSetPosition(stream, 0));
    EXPECT_TRUE(BASS_StreamFree(stream));
    compat::SetManualClock(kStart);
  }
  // Most cuts and the scattered damage still hold frames: the streams above were exercised.
  EXPECT_GT(streams, static_cast<int>(inputs.size()) / 2);
}

// The SDL path, on SDL's dummy audio driver: no sound card is needed, the device thread runs.
class BassDeviceTest : public BassTest {
 protected:
  void SetUp() override {
    BassTest::SetUp();
    compat::UseRealClock();
  }
  void TearDown() override {
    BassTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
  }

 private:
  test_support::ScopedRunConfig audible_{compat::RunConfig{}};  // not silent: a device opens
};

TEST_F(BassDeviceTest, MissingAudioDriverIsADriverError) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DRIVER);
}

// Plays through the device until the end: the heard position only moves forward, reaches the
// stream's end exactly, then runs on in silence. Mono 22050 Hz goes through conversion, stereo
// 44100 Hz does not.
TEST_F(BassDeviceTest, DevicePositionRunsToTheEndThenOn) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr)) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_Start());
  struct Case {
    int rate;
    int channels;
  };
  for (const Case c : {Case{22050, 1}, Case{44100, 2}}) {
    SCOPED_TRACE(c.rate);
    const HSTREAM stream = Stream(0.5, c.rate, c.channels);
    ASSERT_NE(stream, 0u);
    const DWORD end = static_cast<DWORD>(c.rate / 2 * c.channels * 2);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u);
    ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
    DWORD last = 0;
    // Generous: the dummy driver plays in real time, half a second of sound.
    const double deadline = compat::ClockSeconds() + 30.0;
    while (last < end && compat::ClockSeconds() < deadline) {
      const DWORD position = BASS_ChannelGetPosition(stream);
      ASSERT_NE(position, kError);
      ASSERT_GE(position, last);
      ASSERT_LE(position, end);
      last = position;
    }
    EXPECT_EQ(last, end);
    const double later = compat::ClockSeconds() + 0.05;
    while (compat::ClockSeconds() < later) {
    }
    EXPECT_GT(BASS_ChannelGetPosition(stream), end);
    EXPECT_TRUE(BASS_StreamFree(stream));
  }
}

// The arithmetic of the heard position, without a device.
TEST(HeardPositionTest, StaysBetweenWhatIsInFlightAndWhatWasHandedOver) {
  using compat::bass::HeardFrame;
  using compat::bass::HeardPosition;
  using compat::bass::RecordHandover;
  using compat::bass::RestartHeard;
  HeardPosition heard;
  RestartHeard(heard, 1000);
  EXPECT_EQ(HeardFrame(heard, 44100, 5.0), 1000) << "nothing handed over yet";

  // 1024 frames handed, all still in the device's buffer: nothing heard beyond the start.
  RecordHandover(heard, 1000 + 1024, 1024, 10.0);
  EXPECT_EQ(HeardFrame(heard, 44100, 10.0), 1000);
  struct Step {
    double now;
    std::int64_t frame;
  };
  const Step steps[] = {
      {10.01, 1000 + 441},  // smooth between handovers
      {10.02, 1000 + 882},
      {10.5, 1000 + 1024},  // but never past what was handed over
      {9.0, 1000 + 1024},   // nor backwards
  };
  for (const Step& step : steps) EXPECT_EQ(HeardFrame(heard, 44100, step.now), step.frame);

  // A late handover whose in-flight estimate lies behind what was already reported.
  RecordHandover(heard, 1000 + 2048, 1024, 10.6);
  EXPECT_EQ(HeardFrame(heard, 44100, 10.6), 1000 + 1024);
  EXPECT_EQ(HeardFrame(heard, 44100, 10.61), 1000 + 1024 + 441);

  // The stream ends: handovers bring nothing new, yet what is in flight is still heard to the end.
  RecordHandover(heard, 1000 + 2048, 1024, 10.62);
  RecordHandover(heard, 1000 + 2048, 1024, 10.63);
  EXPECT_EQ(HeardFrame(heard, 44100, 10.63), 1000 + 2048);

  RestartHeard(heard, 0);
  EXPECT_EQ(HeardFrame(heard, 44100, 11.0), 0) << "a restart may go back";
}

// The feed hands the device's buffer size to that arithmetic: right after each handover the
// heard frame is one buffer behind what was handed, and sampled every millisecond until the
// next it rises with the clock, never past what was handed.
TEST(DeviceFeedTest, TheBufferInFlightIsHeardLater) {
  constexpr int kRate = 44100;
  constexpr int kBuffer = 1024;
  auto source = compat::bass::Mp3Source::Open(test_support::EncodeTestMp3(2.0, kRate, 2));
  ASSERT_NE(source, nullptr);
  auto feed = compat::bass::DeviceFeed::Create(kRate, 2, kRate, kBuffer, kBuffer);
  ASSERT_NE(feed, nullptr);
  std::vector<std::int16_t> out(kBuffer * 2);
  const double bufferSeconds = static_cast<double>(kBuffer) / kRate;
  double now = kStart;
  for (std::int64_t handed = kBuffer; handed <= 10 * kBuffer; handed += kBuffer) {
    std::fill(out.begin(), out.end(), 0);
    feed->MixInto(*source, false, out.data(), kBuffer, now);
    EXPECT_EQ(feed->HeardFrame(now), handed - kBuffer);
    std::int64_t previous = handed - kBuffer;
    for (int ms = 1; ms < bufferSeconds * 1000; ++ms) {
      const std::int64_t frame = feed->HeardFrame(now + ms / 1000.0);
      EXPECT_GT(frame, previous) << ms << " ms after handing over " << handed;
      EXPECT_LE(frame, handed);
      previous = frame;
    }
    now += bufferSeconds;
  }
}

// What is still in the device counts in the stream's own frames whatever the two rates: a
// 22050 Hz stream on a 44100 Hz device is heard half as many stream frames behind as the device
// holds, not twice as many, and a 44100 Hz stream on a 22050 Hz device twice as many.
TEST(DeviceFeedTest, WhatIsInFlightCountsInTheStreamsFrames) {
  constexpr int kBuffer = 4096;
  constexpr int kInFlight = 6553;
  constexpr int kHandovers = 8;
  constexpr std::int64_t kResamplerSlack = 32;  // frames the converter may still hold
  const struct {
    int streamRate;
    int deviceRate;
  } cases[] = {{44100, 44100}, {22050, 44100}, {44100, 22050}, {44100, 48000}, {48000, 44100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.streamRate) + " Hz stream, " + std::to_string(c.deviceRate) +
                 " Hz device");
    auto source =
        compat::bass::Mp3Source::Open(test_support::EncodeTestMp3(2.0, c.streamRate, 2));
    ASSERT_NE(source, nullptr);
    auto feed = compat::bass::DeviceFeed::Create(c.streamRate, 2, c.deviceRate, kBuffer, kInFlight);
    ASSERT_NE(feed, nullptr);
    std::vector<std::int16_t> out(kBuffer * 2);
    double now = kStart;
    for (int handover = 0; handover < kHandovers; ++handover) {
      std::fill(out.begin(), out.end(), 0);
      feed->MixInto(*source, false, out.data(), kBuffer, now);
      now += static_cast<double>(kBuffer) / c.deviceRate;
    }
    now -= static_cast<double>(kBuffer) / c.deviceRate;  // the moment of the last handover
    const auto inStreamFrames = [&](std::int64_t deviceFrames) {
      return deviceFrames * c.streamRate / c.deviceRate;
    };
    const std::int64_t expected = inStreamFrames(kHandovers * kBuffer) - inStreamFrames(kInFlight);
    EXPECT_NEAR(static_cast<double>(feed->HeardFrame(now)), static_cast<double>(expected),
                kResamplerSlack);
  }
}

}  // namespace
