// The libraries the program runs on, for --version: one line each.
#pragma once

#include <string>

namespace compat {

// SDL as loaded, libmpg123 and libjpeg-turbo as built against, and the OpenGL renderer when a
// display (or the off-screen driver) lets a context be made; in a browser, what the page gives.
std::string LibraryVersions();

}  // namespace compat
