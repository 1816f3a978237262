// The page's canvas as the one window, and WebGL2 as its OpenGL. The page lays the canvas out
// and sizes its drawing buffer (the display's own pixels); the show only reads that size.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <string>

#include "compat/host/host.h"
#include "compat/host/web/canvas.h"

struct compat::host::Window {
  bool visible = false;
};

namespace compat::host {
namespace {

// WebGL2 is OpenGL ES 3.0.
constexpr int kGlEsVersion = 30;

std::string& TitleText() {
  static std::string title;
  return title;
}

int& VideoUsers() {
  static int users = 0;
  return users;
}

// A canvas is presented when the page gets control back; waiting for the next animation frame
// gives it back once a frame, in step with the display.
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
  await new Promise(resolve => requestAnimationFrame(resolve));
});

// The renderer behind the current WebGL context (GL_RENDERER only says "WebKit WebGL"), as a
// string the caller frees; null when the browser does not tell.
EM_JS(char*, UnmaskedRenderer, (), {
  const gl = GL.currentContext && GL.currentContext.GLctx;
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  const name = info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL);
  if (!name) return 0;
  const size = lengthBytesUTF8(name) + 1;
  const text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});

}  // namespace

bool AcquireVideo() {
  ++VideoUsers();
  return true;
}

void ReleaseVideo() {
  if (VideoUsers() > 0) --VideoUsers();
}

bool VideoRunning() { return VideoUsers() > 0; }

bool DisplayMissing() { return false; }

Window* CreateWindow(const WindowRequest& request) {
  SetTitle(nullptr, request.title);
  return new Window;
}

void DestroyWindow(Window* window) { delete window; }

unsigned WindowId(const Window* window) { return window ? kCanvasWindowId : 0; }

bool IsVisible(const Window* window) { return window && window->visible; }

void ShowWindow(Window* window, ShowCommand command) {
  window->visible = command == ShowCommand::Show || command == ShowCommand::Restore;
}

// The page places the canvas and goes full screen only on the viewer's word.
void MoveWindow(Window*, int, int, int, int) {}

void SetFullScreen(Window*, bool) {}

void SetTitle(Window*, const char* title) {
  TitleText() = title ? title : "";
  EM_ASM({ document.title = UTF8ToString($0); }, TitleText().c_str());
}

std::string Title(const Window*) { return TitleText(); }

Size DrawableSize(const Window* window) {
  Size size;
  if (window) emscripten_get_canvas_element_size(kCanvasSelector, &size.width, &size.height);
  return size;
}

Size DesktopSize(const Window*) {
  return {EM_ASM_INT({ return Math.round(screen.width * (window.devicePixelRatio || 1)); }),
          EM_ASM_INT({ return Math.round(screen.height * (window.devicePixelRatio || 1)); })};
}

// The canvas is WebGL's alone.
bool CanShowPixels(const Window*) { return false; }

bool ShowPixels(Window*, const std::uint32_t*, int, int, const Box&) { return false; }

void* CreateGlContext(Window* window, std::string& error) {
  if (!window) return nullptr;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The picture is drawn into a buffer of its own: the canvas needs no depth, alpha or samples.
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.antialias = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvasSelector, &attributes);
  if (context <= 0) {
    error = "this browser gives the page no WebGL2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  return reinterpret_cast<void*>(static_cast<intptr_t>(context));
}

void DeleteGlContext(void* context) {
  emscripten_webgl_destroy_context(
      static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context)));
}

void MakeCurrent(Window*, void* context) {
  emscripten_webgl_make_context_current(
      static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context)));
}

void* CurrentGlContext() {
  return reinterpret_cast<void*>(static_cast<intptr_t>(emscripten_webgl_get_current_context()));
}

void SwapWindow(Window*) { WaitForAnimationFrame(); }

// The browser always presents in step with the display.
void SetSwapInterval(bool) {}

std::string RendererName() {
  char* name = UnmaskedRenderer();
  const std::string text = name ? name : "";
  free(name);
  return text;
}

int GlVersion() { return emscripten_webgl_get_current_context() > 0 ? kGlEsVersion : 0; }

int GlVersionNeeded() { return kGlEsVersion; }

// Limits are asked of the show's own context, once it is made.
bool WithScratchContext(void (*)(void*), void*) { return false; }

}  // namespace compat::host
