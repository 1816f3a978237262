#include "driver/demo.h"

#include <cstdio>

#include "base/status.h"
#include "compat/host/host.h"
#include "driver/timeline.h"
#include "platform/d3d_render_device.h"
#include "platform/sound_error_text.h"
#include "platform/sound_stream.h"
#include "platform/sound_system.h"
#include "platform/timer.h"
#include "render/texture.h"

namespace {

// The long-lived objects of the show, each null until made.
RenderDevice* device = nullptr;
SoundSystem* soundSystem = nullptr;
SoundStream* music = nullptr;
std::array<Scene*, kSceneCount> scenes{};
Timer* timer = nullptr;
Scene* currentScene = nullptr;

void Teardown() {
  currentScene = nullptr;
  for (Scene*& scene : scenes) {
    delete scene;
    scene = nullptr;
  }
  delete timer;
  timer = nullptr;
  if (music) {
    music->Free();
    delete music;
    music = nullptr;
  }
  delete soundSystem;
  soundSystem = nullptr;
  delete device;
  device = nullptr;
}

void SelectScene(float seconds) {
  const std::optional<SceneSlot> slot = TimelineSceneAt(seconds);
  currentScene = slot ? scenes[static_cast<int>(*slot)] : nullptr;
}

// Every error ends the same way: all objects gone, then one message box.
int FailWith(const char* text, const char* caption) {
  Teardown();
  MessageBoxA(nullptr, text, caption, MB_ICONERROR);
  return 1;
}

// No sound device is no reason to miss the show.
void SuggestSilentMode(int soundStatus) {
  if (soundStatus == sound_status::deviceNotAccepted || soundStatus == sound_status::noDriver) {
    std::fputs("No sound device could be opened: run with --silent to watch without sound.\n",
               stderr);
  }
}

int QuitNormally() {
  Teardown();
  return 0;
}

}  // namespace

int RunDemo(const SceneFactories& factories) {
  device = new D3DRenderDevice(0);
  const StatusCode created = device->Create(640, 480);
  if (created < 0) return FailWith(StatusText(created), "Tried to create a rendering device.");
  device->SetTitle("Morvane by Quillark");

  soundSystem = new SoundSystem;
  const int soundStatus = soundSystem->Init(44100, device->GetWindow());
  if (soundStatus < 0) {
    const int exitStatus =
        FailWith(SoundErrorText(soundStatus), "Tried to initialize the sound system.");
    SuggestSilentMode(soundStatus);
    return exitStatus;
  }

  music = new SoundStream;
  const int streamStatus = music->CreateFromFile(false, "Data\\Demo.mp3", 0, 0);
  if (streamStatus < 0) {
    return FailWith(SoundErrorText(streamStatus), "Tried to create a stream for: Data\\Demo.mp3.");
  }

  for (int slot = 0; slot < kSceneCount; ++slot) {
    if (!factories[slot]) continue;
    scenes[slot] = factories[slot]();
    const SceneResult result = scenes[slot]->Init(device);
    if (IsFailure(result)) return FailWith(result.text, result.caption);
  }

  // Used only if the library cannot tell the frequency; the show's music is at this rate.
  DWORD frequency = 44100;
  soundSystem->GetChannelAttributes(music->GetHandle(), &frequency, nullptr, nullptr);
  const DWORD flags = soundSystem->GetChannelFlags(music->GetHandle());
  const std::int32_t bytesPerSecond = BytesPerSecond(frequency, flags);

  // Everything is made: the music and the first frame start together when the viewer is there.
  compat::host::WaitForViewer();
  music->Play(false);
  soundSystem->SetChannelPosition(music->GetHandle(), 0);
  timer = new Timer;
  const auto divisor = static_cast<float>(bytesPerSecond);

  for (;;) {
    const float seconds =
        MusicSeconds(soundSystem->GetChannelPosition(music->GetHandle()), divisor);
    SelectScene(seconds);
    if (!currentScene) return QuitNormally();

    const SceneResult result = currentScene->Render(timer, seconds);
    if (IsFailure(result)) return FailWith(result.text, result.caption);

    const StatusCode updated = device->Update();
    if (updated < 0) {
      return FailWith(StatusText(updated), "Error while updating the rendering device.");
    }
    if (!device->IsRunning()) return QuitNormally();
    // The later scenes' larger pictures, made in the background, become textures one a frame
    // from here on, long before those scenes draw them.
    MakeOneLoadedTexture();
  }
}

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunDemo(ShowScenes()); }
