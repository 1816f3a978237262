// The show from start to end: start-up, the frame loop over the timeline, teardown and the
// message box of a failed run.
#pragma once

#include <array>

#include "compat/win32/win32.h"
#include "scenes/show_scenes.h"

// Runs the show with the given scenes. Returns 0 when it ends normally or the user quits, 1
// after an error message.
int RunDemo(const SceneFactories& factories);

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
