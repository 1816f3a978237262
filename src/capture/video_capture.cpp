#include "capture/video_capture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "capture/capture_session.h"
#include "capture/ffmpeg_pipe.h"
#include "capture/frame_writer.h"
#include "capture/progress_bar.h"

namespace {

const char* const kEncoder = "ffmpeg";

// The encoder starts with the first frame, once the picture's size is known. Members are
// declared so that the writer goes before the pipe it writes to.
struct VideoState {
  VideoCaptureSettings settings;
  std::string partialPath;  // where ffmpeg writes until the file is complete
  std::unique_ptr<FfmpegPipe> encoder;
  std::unique_ptr<FrameWriter> writer;
  std::unique_ptr<ProgressBar> progress;
  std::int64_t sent = 0;
};

std::unique_ptr<VideoState>& Video() {
  static std::unique_ptr<VideoState> state;
  return state;
}

std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6f", value);
  return text;
}

bool FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string directories = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = directories.find(':', start);
    const std::string directory = directories.substr(start, end - start);
    std::error_code ignored;
    const auto candidate = std::filesystem::path(directory.empty() ? "." : directory) / program;
    if (std::filesystem::is_regular_file(candidate, ignored)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// Proves early, before minutes of rendering, that the file can be made where it was asked for
// (as path, the unfinished file beside it).
bool CanWrite(const std::string& path, const std::string& asked, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + asked + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(file);
  return true;
}

bool StartEncoder(VideoState& video, int width, int height, std::string& error) {
  video.encoder = FfmpegPipe::Start(
      kEncoder, EncoderArguments(video.settings, width, height, video.partialPath), error);
  if (!video.encoder) return false;
  video.writer = std::make_unique<FrameWriter>(*video.encoder, video.settings.scale);
  return true;
}

bool SendFrame(const CapturedFrame& frame, std::string& error) {
  VideoState& video = *Video();
  if (!video.encoder && !StartEncoder(video, frame.width, frame.height, error)) return false;
  if (!video.writer->Submit(frame.rgb, frame.width, frame.height, error)) return false;
  video.progress->Advance(++video.sent);
  return true;
}

void RemovePartial(const VideoState& video) {
  std::error_code ignored;
  std::filesystem::remove(video.partialPath, ignored);
}

// The encoder is stopped first, so that a writer blocked on the pipe wakes with an error. When
// the encoder itself gave up, how it ended is added to the message.
void Abandon(VideoState& video, std::string& error) {
  if (!video.encoder) return;
  video.encoder->Interrupt();
  video.writer.reset();
  const std::string ending = video.encoder->Abort();
  if (error == kEncoderStopped && !ending.empty()) error = ending;
  video.encoder.reset();
}

bool Complete(VideoState& video, bool showSucceeded, std::string& error) {
  error = CaptureError();
  if (!showSucceeded || !error.empty()) return false;
  if (!video.encoder) {
    error = "no frame was captured";
    return false;
  }
  if (!video.writer->Close(error) || !video.encoder->Finish(error)) return false;
  video.progress->Finish(video.sent);
  std::error_code failure;
  std::filesystem::rename(video.partialPath, video.settings.output, failure);
  if (failure) error = "cannot put the video under " + video.settings.output + ": " +
                       failure.message();
  return !failure;
}

}  // namespace

std::vector<std::string> EncoderArguments(const VideoCaptureSettings& settings, int width,
                                          int height, const std::string& path) {
  const FrameWindow& window = settings.window;
  const double duration =
      static_cast<double>(window.CountWithin(settings.showEnd)) / window.fps;
  const int scale = settings.scale;
  return {
      "-hide_banner", "-loglevel", "error", "-y",
      // The frames, raw, on standard input.
      "-f", "rawvideo", "-pix_fmt", "rgb24",
      "-video_size", std::to_string(width * scale) + "x" + std::to_string(height * scale),
      "-framerate", std::to_string(window.fps), "-i", "pipe:0",
      // The music from the first kept frame's time.
      "-ss", Seconds(window.from), "-i", settings.music,
      "-map", "0:v:0", "-map", "1:a:0",
      // H.264 at constant, visually lossless quality, with its colours labelled so that players
      // of every size decode them alike.
      "-c:v", "libx264", "-preset", "superfast", "-crf", "16",
      "-vf", "scale=out_color_matrix=bt709:flags=neighbor,format=yuv420p",
      "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
      "-c:a", "copy",
      "-t", Seconds(duration), "-movflags", "+faststart", "-f", "mp4", path};
}

bool StartVideoCapture(const VideoCaptureSettings& settings, std::string& error) {
  if (!FindOnPath(kEncoder)) {
    error = "cannot find the program 'ffmpeg', which encodes the video: install it "
            "(Debian: apt-get install ffmpeg)";
    return false;
  }
  auto video = std::make_unique<VideoState>();
  video->settings = settings;
  video->partialPath = settings.output + ".partial";
  if (!CanWrite(video->partialPath, settings.output, error)) return false;
  video->progress = std::make_unique<ProgressBar>(
      stderr, settings.window.CountWithin(settings.showEnd));
  Video() = std::move(video);
  StartCaptureSession(settings.window, SendFrame);
  return true;
}

bool FinishVideoCapture(bool showSucceeded, std::string& error) {
  StopCaptureSession();
  std::unique_ptr<VideoState> video = std::move(Video());
  if (!video) {
    error = "no video capture was started";
    return false;
  }
  const bool finished = Complete(*video, showSucceeded, error);
  if (!finished) Abandon(*video, error);
  RemovePartial(*video);
  return finished;
}
