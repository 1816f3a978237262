// The page runs the show as soon as it has loaded, and the show, everything decoded and made,
// waits here for the viewer's Play: then the page has its audio context (browsers make one run
// only on a click), and the music and the first frame start together.
#include <emscripten/emscripten.h>

#include "compat/host/host.h"

namespace compat::host {
namespace {

// The page's promise of Play; a page that does not wait (one exact frame for tests) gives none.
EM_ASYNC_JS(void, WaitForPagePlay, (), {
  if (Module.morvane && Module.morvane.waitForPlay) await Module.morvane.waitForPlay();
});

}  // namespace

void WaitForViewer() {
  WaitForPagePlay();
  // Keys pressed before the show began (Enter or Space on the Play button) are not for it.
  Event before;
  while (PollEvent(before)) {
  }
}

}  // namespace compat::host
