// The program's own line on why the show cannot go on, on standard error ("morvane: ..."). The
// device's message box that then ends the run only says that something failed; once a line has
// said what, the box adds nothing on standard error and is left out there (on a screen, where
// there is one, it still shows).
#pragma once

#include <string>

namespace compat {

void ExplainFailure(const std::string& why);

// Whether a line has said why since the program started.
bool FailureExplained();

}  // namespace compat
