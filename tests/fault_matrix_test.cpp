// Every file of the show's Data folder, damaged in each way a user's copy can be damaged, one at
// a time, under the program itself: a copy of the executable renders frame 0 off-screen and
// quits. A damaged file must end the run with the message of the first scene that loads it (the
// music: the stream's message) and exit status 1, or, where the damage cannot be told from good
// data, play cleanly. Never a crash, a hang or another message.
//
// The high-resolution pictures under Data/hd only add detail: drawn at more pixels than 640 x
// 480, a damaged one is named in one warning and the original takes its place; a missing one
// goes unmentioned. The show plays either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "formats/high_resolution_set.h"
#include "support/program_run.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

enum class Damage {
  Intact,  // the harness's own check: the good data set plays
  Missing,
  Empty,
  FirstByteOnly,
  FirstHalfOnly,
  LastByteCut,
  RandomBytes,  // as many as the file had, from a fixed seed
  Directory,    // a folder of the file's name in its place
  ReadOnly,     // mode 0444: the program only reads its data, so this must still play
};

constexpr Damage kDamages[] = {Damage::Missing,       Damage::Empty,       Damage::FirstByteOnly,
                               Damage::FirstHalfOnly, Damage::LastByteCut, Damage::RandomBytes,
                               Damage::Directory,     Damage::ReadOnly};

const char* NameOf(Damage damage) {
  switch (damage) {
    case Damage::Intact:
      return "intact";
    case Damage::Missing:
      return "missing";
    case Damage::Empty:
      return "empty";
    case Damage::FirstByteOnly:
      return "first byte only";
    case Damage::FirstHalfOnly:
      return "first half only";
    case Damage::LastByteCut:
      return "last byte cut";
    case Damage::RandomBytes:
      return "random bytes";
    case Damage::Directory:
      return "directory";
    case Damage::ReadOnly:
      return "read-only";
  }
  return "?";
}

enum class Expect { Message, CleanRun };

// What a damage does to a file, by the file's kind. Missing, empty, a directory and a cut of all
// but the first byte fail every loader, and read-only changes nothing, for every kind; the rest
// depends on what the format lets a loader check.
struct KindOutcome {
  const char* extension;
  Expect firstHalfOnly;
  Expect lastByteCut;
  Expect randomBytes;
};

constexpr KindOutcome kKinds[] = {
    // The mesh loader weighs the counts against the bytes the file holds, so any cut is seen;
    // random bytes do not start with "EMV".
    {".msh", Expect::Message, Expect::Message, Expect::Message},
    // A headerless 64 x 64 grid: any cut is short, but any 4096 bytes are a terrain.
    {".raw", Expect::Message, Expect::Message, Expect::CleanRun},
    // The bitmaps' rows need no padding at the show's widths, so the pixel data ends exactly at
    // the end of the file and the last byte is missed; random bytes are not "BM".
    {".bmp", Expect::Message, Expect::Message, Expect::Message},
    // The decoder refuses what libjpeg would make up for missing data (the end marker too);
    // random bytes do not start with a JPEG marker.
    {".jpg", Expect::Message, Expect::Message, Expect::Message},
    // A cut MP3 still holds whole frames from its start: the one frame drawn here needs less
    // than a second of it. Noise holds no run of MP3 frames.
    {".mp3", Expect::CleanRun, Expect::CleanRun, Expect::Message},
};

Expect Expected(Damage damage, const std::string& extension) {
  switch (damage) {
    case Damage::Intact:
    case Damage::ReadOnly:
      return Expect::CleanRun;
    case Damage::Missing:
    case Damage::Empty:
    case Damage::FirstByteOnly:
    case Damage::Directory:
      return Expect::Message;
    default:
      break;
  }
  for (const KindOutcome& kind : kKinds) {
    if (extension != kind.extension) continue;
    if (damage == Damage::FirstHalfOnly) return kind.firstHalfOnly;
    if (damage == Damage::LastByteCut) return kind.lastByteCut;
    return kind.randomBytes;
  }
  return Expect::Message;
}

bool KnownKind(const std::string& extension) {
  return std::any_of(std::begin(kKinds), std::end(kKinds),
                     [&](const KindOutcome& kind) { return extension == kind.extension; });
}

constexpr const char* kLoadText = "Errors currently undocumented, sorry ;)\n";

// The message box of each file: the first scene that loads it in the order of initialisation
// (Test, Polez, Schtar, Stekelz, ZwartEnWit, Velmo, Marble), or the music's stream.
const std::map<std::string, std::string> kMessages = {
    {"Demo.mp3",
     "Tried to create a stream for: Data\\Demo.mp3.\n"
     "Could not stream the specified file. Does it exist or is it corrupt perhaps?\n"},
    {"Bol.msh", "Test (Scene): Tried to load mesh: Data\\Bol.msh\n"},
    {"Paddo.bmp", "Test (Scene): Tried to load texture: Data\\Paddo.bmp\n"},
    {"Greets1.jpg", "Test (Scene): Tried to load texture: Data\\Greets1.jpg\n"},
    {"Greets2.jpg", "Test (Scene): Tried to load texture: Data\\Greets2.jpg\n"},
    {"Greets3.jpg", "Test (Scene): Tried to load texture: Data\\Greets3.jpg\n"},
    {"Palen.msh", "Polez (Scene): Tried to load mesh: Data\\Palen.msh\n"},
    {"Chess.jpg", "Polez (Scene): Tried to load texture: Data\\Chess.jpg\n"},
    {"Zuwe1.jpg", "Polez (Scene): Tried to load texture: Data\\Zuwe1.jpg\n"},
    {"Bot1.bmp", "Schtar (Scene): Tried to load texture: Data\\Bot1.bmp\n"},
    {"Logo.bmp", "Schtar (Scene): Tried to load texture: Data\\Logo.bmp\n"},
    {"Particle.bmp", "Schtar (Scene): Tried to load texture: Data\\Particle.bmp\n"},
    {"Stekel.jpg", "Stekelz (Scene): Tried to load texture: Data\\Stekel.jpg\n"},
    {"Screes.bmp", "Stekelz (Scene): Tried to load texture: Data\\Screes.bmp\n"},
    {"Plek.bmp", "Stekelz (Scene): Tried to load texture: Data\\Plek.bmp\n"},
    {"Scape1_.raw", "ZwartEnWit (Scene): Tried to load heightmap: Data\\Scape1_.raw\n"},
    {"WhiteParticle.bmp", "ZwartEnWit (Scene): Tried to load texture: Data\\WhiteParticle.bmp\n"},
    {"BlackParticle.bmp", "ZwartEnWit (Scene): Tried to load texture: Data\\BlackParticle.bmp\n"},
    {"Checker.jpg", "ZwartEnWit (Scene): Tried to load texture: Data\\Checker.jpg\n"},
    {"LafBlauwtje.jpg", "ZwartEnWit (Scene): Tried to load texture: Data\\LafBlauwtje.jpg\n"},
    {"Cube.msh", "Velmo (Scene): Tried to load mesh: Data\\Cube.msh\n"},
    {"Velmo2.jpg", "Velmo (Scene): Tried to load texture: Data\\Velmo2.jpg\n"},
    {"Velmo.jpg", "Velmo (Scene): Tried to load texture: Data\\Velmo.jpg\n"},
    {"Hedra.msh", "Marble (Scene): Tried to load mesh: Data\\Hedra.msh\n"},
    {"Marble1.jpg", "Marble (Scene): Tried to load texture: Data\\Marble1.jpg\n"},
    {"Marble2.jpg", "Marble (Scene): Tried to load texture: Data\\Marble2.jpg\n"},
    {"Marble3.jpg", "Marble (Scene): Tried to load texture: Data\\Marble3.jpg\n"},
    {"Marble4.jpg", "Marble (Scene): Tried to load texture: Data\\Marble4.jpg\n"},
    {"WobrelBack.jpg", "Marble (Scene): Tried to load texture: Data\\WobrelBack.jpg\n"},
    {"Wolk.jpg", "Marble (Scene): Tried to load texture: Data\\Wolk.jpg\n"},
    {"Sterf.bmp", "Marble (Scene): Tried to load texture: Data\\Sterf.bmp\n"},
};

std::string ExpectedMessage(const std::string& file) {
  const std::string& message = kMessages.at(file);
  return file == "Demo.mp3" ? message : message + kLoadText;
}

// The high-resolution set is read only above 640 x 480, and the same loader reads every one of
// its files: a bitmap, a JPEG and a sprite stand for the rest.
constexpr const char* kHighResolutionSamples[] = {"Logo.bmp", "Greets1.jpg", "Particle.bmp"};
constexpr const char* kHighResolutionSize = "1920x1440";

bool InHighResolutionSet(const std::string& file) {
  return fs::path(file).parent_path() == formats::kHighResolutionFolder;
}

const fs::path& BuiltData() {
  static const fs::path data = fs::path(MORVANE_EXECUTABLE).parent_path() / "Data";
  return data;
}

Bytes ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

struct Case {
  std::string file;  // empty for the intact data set
  Damage damage;
};

struct Result {
  Case c;
  test_support::ProgramEnd end;
  int framesWritten = 0;
  std::string path;  // where the damaged file lay
};

int CountFiles(const fs::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

// Standard error less the line that reports the frames written.
std::string WithoutFrameCount(const std::string& errors) {
  std::string rest;
  std::size_t start = 0;
  while (start < errors.size()) {
    const std::size_t end = std::min(errors.find('\n', start), errors.size() - 1) + 1;
    const std::string line = errors.substr(start, end - start);
    if (line.rfind("morvane: wrote ", 0) != 0) rest += line;
    start = end;
  }
  return rest;
}

// A program copy with a Data folder of its own, holding the files the cases damage. Each case
// damages one file and puts it back afterwards, so the folder serves every case that its
// worker runs.
class Workbench {
 public:
  Workbench(const std::string& folder, const std::map<std::string, Bytes>& originals)
      : program_(test_support::CopyProgram(folder)), originals_(originals) {
    for (const auto& [file, bytes] : originals_) {
      fs::create_directories((Data() / file).parent_path());
      Write(file, bytes);
    }
    fs::create_directory(FramesFolder(false));
    fs::create_directory(FramesFolder(true));
    fs::permissions(FramesFolder(true), fs::perms::all);
  }

  Result Run(const Case& c) {
    if (!c.file.empty()) Spoil(c.file, c.damage);
    const bool asUser = c.damage == Damage::ReadOnly && geteuid() == 0;
    const std::string frames = FramesFolder(asUser);
    for (const auto& entry : fs::directory_iterator(frames)) fs::remove(entry.path());
    std::string executable = program_.executable;
    std::vector<std::string> arguments = {"--frames", frames, "--to", "0"};
    if (InHighResolutionSet(c.file)) arguments.insert(arguments.end(), {"--resolution", kHighResolutionSize});
    if (asUser) {
      // Root may write to any file whatever its mode: a user without that right runs it, so
      // that a request for write access would fail as it does for everyone else.
      arguments.insert(arguments.begin(),
                       {"--reuid=65534", "--regid=65534", "--clear-groups", "--", executable});
      executable = "/usr/bin/setpriv";
    }
    Result result{c,
                  test_support::RunProgram(executable, arguments, {"SDL_VIDEODRIVER=offscreen"},
                                           std::chrono::seconds(60), program_.folder + "/output"),
                  CountFiles(frames), (Data() / c.file).string()};
    if (!c.file.empty()) Restore(c.file);
    return result;
  }

 private:
  fs::path Data() const { return fs::path(program_.folder) / "Data"; }
  // The user of the read-only case writes its frames where it owns every file.
  std::string FramesFolder(bool asUser) const {
    return program_.folder + (asUser ? "/user-frames" : "/frames");
  }

  void Write(const std::string& file, const Bytes& bytes) const {
    std::ofstream out(Data() / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  void Spoil(const std::string& file, Damage damage) const {
    const Bytes& original = originals_.at(file);
    const auto firstBytes = [&](std::size_t count) {
      return Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(count));
    };
    switch (damage) {
      case Damage::Intact:
        break;
      case Damage::Missing:
        fs::remove(Data() / file);
        break;
      case Damage::Empty:
        Write(file, {});
        break;
      case Damage::FirstByteOnly:
        Write(file, firstBytes(1));
        break;
      case Damage::FirstHalfOnly:
        Write(file, firstBytes(original.size() / 2));
        break;
      case Damage::LastByteCut:
        Write(file, firstBytes(original.size() - 1));
        break;
      case Damage::RandomBytes: {
        std::mt19937 random(20240611u);
        Bytes noise(original.size());
        for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random() >> 24);
        Write(file, noise);
        break;
      }
      case Damage::Directory:
        fs::remove(Data() / file);
        fs::create_directory(Data() / file);
        break;
      case Damage::ReadOnly:
        fs::permissions(Data() / file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        break;
    }
  }

  void Restore(const std::string& file) const {
    fs::remove_all(Data() / file);
    Write(file, originals_.at(file));
  }

  test_support::ProgramCopy program_;
  const std::map<std::string, Bytes>& originals_;
};

// Runs the cases on two workers (the machine's cores), each with its own program and data.
std::vector<Result> RunAll(const std::vector<Case>& cases,
                           const std::map<std::string, Bytes>& originals, const std::string& root) {
  constexpr int kWorkers = 2;
  // Made before any worker starts: a program copy still open for writing while another thread
  // starts a process cannot be run ("text file busy").
  std::vector<std::unique_ptr<Workbench>> benches;
  for (int w = 0; w < kWorkers; ++w) {
    benches.push_back(std::make_unique<Workbench>(root + "/worker" + std::to_string(w), originals));
  }
  std::vector<Result> results(cases.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (std::size_t i = next++; i < cases.size(); i = next++) {
        results[i] = benches[w]->Run(cases[i]);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  return results;
}

void CheckHighResolution(const Result& r, const std::string& what) {
  const bool unnoticed = r.c.damage == Damage::Missing || r.c.damage == Damage::ReadOnly;
  const std::string warning =
      unnoticed ? "" : "morvane: warning: " + r.path + " cannot be read as a picture; the original is used\n";
  EXPECT_EQ(test_support::Describe(r.end), "exit status 0") << what << "\n" << r.end.errors;
  EXPECT_EQ(WithoutFrameCount(r.end.errors), warning) << what;
  EXPECT_EQ(r.framesWritten, 1) << what;
}

void Check(const Result& r) {
  const std::string what =
      (r.c.file.empty() ? std::string("the whole data set") : r.c.file) + ", " + NameOf(r.c.damage);
  if (InHighResolutionSet(r.c.file)) return CheckHighResolution(r, what);
  const std::string extension = fs::path(r.c.file).extension().string();
  const test_support::ProgramEnd& end = r.end;
  if (Expected(r.c.damage, extension) == Expect::Message) {
    EXPECT_EQ(test_support::Describe(end), "exit status 1") << what << "\n" << end.errors;
    EXPECT_EQ(end.errors, ExpectedMessage(r.c.file)) << what;
  } else {
    EXPECT_EQ(test_support::Describe(end), "exit status 0") << what << "\n" << end.errors;
    EXPECT_EQ(WithoutFrameCount(end.errors), "") << what;
    EXPECT_EQ(r.framesWritten, 1) << what;
  }
}

// The files of the 640 x 480 show, by name.
std::map<std::string, Bytes> ShowFiles() {
  std::map<std::string, Bytes> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(BuiltData())) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

std::vector<Result> RunTimed(const std::vector<Case>& cases,
                             const std::map<std::string, Bytes>& originals, double& seconds) {
  const std::string root = test_support::TempPath("fault_matrix");
  const auto start = std::chrono::steady_clock::now();
  std::vector<Result> results = RunAll(cases, originals, root);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(root);
  return results;
}

TEST(FaultMatrix, EveryDamagedDataFileEndsWithItsMessageOrPlays) {
  std::map<std::string, Bytes> originals;
  for (const fs::directory_entry& entry : fs::directory_iterator(BuiltData())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    originals[name] = ReadBytes(entry.path());
    // A new data file needs its line in the tables above before it is covered.
    EXPECT_TRUE(kMessages.count(name)) << name << " has no message in the fault matrix";
    EXPECT_TRUE(KnownKind(entry.path().extension().string()))
        << name << " is of a kind the fault matrix does not know";
  }
  for (const auto& [name, message] : kMessages) {
    EXPECT_TRUE(originals.count(name)) << name << " was not generated";
  }
  if (::testing::Test::HasFailure()) return;

  std::vector<Case> cases = {{"", Damage::Intact}};
  for (const auto& [name, bytes] : originals) {
    for (Damage damage : kDamages) cases.push_back({name, damage});
  }

  double seconds = 0;
  const std::vector<Result> results = RunTimed(cases, originals, seconds);
  int messages = 0;
  for (const Result& result : results) {
    Check(result);
    const std::string extension = fs::path(result.c.file).extension().string();
    if (Expected(result.c.damage, extension) == Expect::Message) ++messages;
  }
  std::printf("%zu runs over %zu files (%d expected to fail with a message) in %.1f s\n",
              results.size(), originals.size(), messages, seconds);
}

// Beside the show's files only the sample pictures of the set: the others are missing, which
// the show passes over without a word, and every run stays short.
TEST(FaultMatrix, ADamagedHighResolutionPictureIsNamedAndPassedOver) {
  std::map<std::string, Bytes> originals = ShowFiles();
  std::vector<Case> cases;
  for (const char* sample : kHighResolutionSamples) {
    const std::string name = std::string(formats::kHighResolutionFolder) + "/" + sample;
    originals[name] = ReadBytes(BuiltData() / name);
    ASSERT_FALSE(originals[name].empty()) << name << " was not generated";
    for (Damage damage : kDamages) cases.push_back({name, damage});
  }
  double seconds = 0;
  for (const Result& result : RunTimed(cases, originals, seconds)) Check(result);
  std::printf("%zu runs at %s in %.1f s\n", cases.size(), kHighResolutionSize, seconds);
}

}  // namespace
