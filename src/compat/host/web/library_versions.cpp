// In a browser the show stands on the page's own WebGL2, Web Audio and image decoding.
#include "compat/library_versions.h"

namespace compat {

std::string LibraryVersions() { return "the browser's WebGL2, Web Audio and image decoders\n"; }

}  // namespace compat
