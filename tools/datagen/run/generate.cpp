#include "run/generate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "catalog.h"
#include "formats/high_resolution_set.h"
#include "run/file_io.h"

namespace datagen {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
  std::string title;
  std::string files;  // what the job makes, for the progress line
  std::function<bool(std::string& error)> run;
};

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

Job VisualJob(const FileGroup& group, const std::string& directory, int scale) {
  std::string files;
  for (const std::string& name : group.names) files += (files.empty() ? "" : " ") + name;
  const std::string title = scale == 1 ? group.title : "hd " + group.title;
  return {title, files, [group, directory, scale](std::string& error) {
            for (const std::string& name : group.names) {
              std::vector<std::uint8_t> bytes;
              if (!BuildVisualFile(name, bytes, error, scale)) return false;
              if (!directory.empty() &&
                  !WriteFileAtomically(directory + "/" + name, bytes, error))
                return false;
            }
            return true;
          }};
}

Job MusicJob(const GenerateOptions& options, GenerateResult& result) {
  const std::string directory = options.outputDirectory;
  const bool keep = options.keepMusic;
  const std::string files = directory.empty() ? "(synthesised for the contact sheet)" : kMusicFile;
  return {"music", files, [directory, keep, &result](std::string& error) {
            auto pcm = std::make_shared<music::Pcm>(music::SynthesiseSoundtrack());
            if (!directory.empty()) {
              const std::string path = directory + "/" + kMusicFile;
              if (!music::WriteMp3(*pcm, path + ".part", error)) return false;
              if (!MoveIntoPlace(path + ".part", path, error)) return false;
            }
            if (keep) result.music = pcm;
            return true;
          }};
}

}  // namespace

bool Generate(const GenerateOptions& options, GenerateResult& result, std::string& error) {
  const Clock::time_point start = Clock::now();
  const std::string& out = options.outputDirectory;
  const std::string highResolution = out + "/" + formats::kHighResolutionFolder;
  if (!out.empty() && !(MakeDirectory(out, error) && MakeDirectory(highResolution, error)))
    return false;

  // The music takes longest, so it starts first; the pictures share the other threads.
  std::vector<Job> jobs;
  if (options.music) jobs.push_back(MusicJob(options, result));
  if (!out.empty()) {
    // The large pictures first, so no thread is left with one at the end.
    for (const FileGroup& group : TextureGroups())
      jobs.push_back(VisualJob(group, highResolution, formats::kHighResolutionScale));
    for (const FileGroup& group : VisualGroups()) jobs.push_back(VisualJob(group, out, 1));
  }

  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::vector<std::string> failures;
  auto worker = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const Clock::time_point begun = Clock::now();
      std::string message;
      const bool ok = jobs[i].run(message);
      const std::lock_guard<std::mutex> guard(lock);
      if (ok) {
        std::printf("datagen: %-9s %5.2f s  %s\n", jobs[i].title.c_str(), Seconds(begun),
                    jobs[i].files.c_str());
        std::fflush(stdout);
      } else {
        failures.push_back(jobs[i].title + ": " + message);
      }
    }
  };
  const int count = std::max(1, std::min<int>(options.threads, static_cast<int>(jobs.size())));
  std::vector<std::thread> threads;
  for (int t = 1; t < count; ++t) threads.emplace_back(worker);
  worker();
  for (std::thread& t : threads) t.join();

  if (!failures.empty()) {
    error.clear();
    for (const std::string& f : failures) error += (error.empty() ? "" : "\n") + f;
    return false;
  }
  std::printf("datagen: done in %.2f s\n", Seconds(start));
  return true;
}

}  // namespace datagen
