// The desktop's show starts as soon as it is made: whoever ran it has asked for it already.
#include "compat/host/host.h"

namespace compat::host {

void WaitForViewer() {}

}  // namespace compat::host
