// What the Windows and Direct3D stand-ins need of the machine: windows that OpenGL draws in,
// their events, the cursor and message boxes. SDL provides them on the desktop (host/desktop/);
// in a browser, the page's canvas does (host/web/). The build takes one of the two folders.
//
// Each folder also holds its platform's side of the other stand-ins' seams, declared once in
// their own folders: the audio output, the device feed and the MP3 decoder (bass/audio_output.h,
// device_feed.h, mp3_source.h), the position log (bass/position_log.h), the JPEG decoder
// (d3dx/jpeg_decoder.h), the background worker (d3dx/background_task.h) and the library versions
// (library_versions.h).
#pragma once

#include <cstdint>
#include <string>

namespace compat::host {

struct Window;  // the platform's own, made and freed here

// Video is started by whoever needs it first and stopped by the last. Starting is refused, with
// the reason on standard error, when no display answers and none was asked to be done without.
bool AcquireVideo();
void ReleaseVideo();
bool VideoRunning();
bool DisplayMissing();  // the last try to start video found no display

struct WindowRequest {
  const char* title = "";
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool popup = false;    // no frame: a full-screen popup covers the desktop
  bool topmost = false;  // stays above other windows
};

// Null when the window cannot be made for OpenGL; the cause goes to standard error.
Window* CreateWindow(const WindowRequest& request);
void DestroyWindow(Window* window);
unsigned WindowId(const Window* window);

enum class ShowCommand { Show, Hide, Minimise, Restore };
bool IsVisible(const Window* window);
void ShowWindow(Window* window, ShowCommand command);
void MoveWindow(Window* window, int x, int y, int width, int height);
void SetTitle(Window* window, const char* title);
std::string Title(const Window* window);
void SetFullScreen(Window* window, bool fullScreen);

struct Size {
  int width = 0;
  int height = 0;
};
// The pixels OpenGL draws into (more than the window's size on a high-density display).
Size DrawableSize(const Window* window);
// The desktop the window is on; {0, 0} when it cannot be told.
Size DesktopSize(const Window* window);

// A rectangle of pixels, rows from the top.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Pictures handed over in memory and scaled into the window by the CPU, without OpenGL (on X,
// through shared memory). A software rasteriser pays more for drawing a scaled picture into a
// large window than for the whole frame; scaling on the CPU costs a fraction of that.
bool CanShowPixels(const Window* window);
// Shows the picture (width x height, rows top first, each pixel 0xXXRRGGBB) in the box of the
// window's drawable, smoothly scaled, with the rest of the window black. False when the window
// has no surface to show it on, or the box does not fit the drawable. The picture is copied and
// reaches the window while the caller goes on; the next call, or the window's end, waits for it.
bool ShowPixels(Window* window, const std::uint32_t* pixels, int width, int height,
                const Box& box);

// An OpenGL context for the window: 3.3 core on the desktop, WebGL2 in a browser. Null, with the
// reason in error, when there is none.
void* CreateGlContext(Window* window, std::string& error);
void DeleteGlContext(void* context);
void MakeCurrent(Window* window, void* context);
void* CurrentGlContext();
void SwapWindow(Window* window);
void SetSwapInterval(bool waitForRetrace);
// The current context's renderer: the GPU or software rasteriser that really draws (a browser
// names it only when asked through WEBGL_debug_renderer_info).
std::string RendererName();
// Major x 10 + minor, of the context's own API (OpenGL or OpenGL ES).
int GlVersion();
// The least the rasteriser needs of that API.
int GlVersionNeeded();
// A context of its own, on a hidden window, for asking OpenGL's limits before anything opens.
// Calls ask with it current; false when no context can be made.
bool WithScratchContext(void (*ask)(void* user), void* user);

// What the windows' message queues are filled from.
enum class EventType { Close, Quit, Minimised, Restored, KeyDown, MouseMoved };
struct Event {
  EventType type = EventType::Quit;
  unsigned windowId = 0;   // 0 for a quit, which goes to every window
  unsigned virtualKey = 0; // KeyDown: a Windows virtual-key code
};
bool PollEvent(Event& event);
// Waits at most that long for an event to arrive.
void WaitForEvent(int milliseconds);
// Puts an event in the queue as if the platform had sent it (tests).
void PushEvent(const Event& event);

// The show, loaded and made, waits here for its viewer before the music and the first frame
// start together. A page loads the show before its viewer clicks Play (browsers start sound only
// on a click), so that nothing is left to do after it; the desktop starts at once.
void WaitForViewer();

void ShowCursor(bool shown);
// A message box on screen, when there is a screen to show it on.
void ShowMessage(bool error, const char* caption, const char* text);

}  // namespace compat::host
