#include <emscripten/emscripten.h>

#include "compat/bass/position_log.h"

namespace compat::bass {

void LogPosition(std::uint32_t, double seconds) {
  EM_ASM({
    if (Module.morvane && Module.morvane.position) Module.morvane.position($0);
  }, seconds);
}

}  // namespace compat::bass
