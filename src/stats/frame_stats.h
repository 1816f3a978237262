// Frame statistics of a run (--stats): each scene's frames are timed, and the share of the
// program's own work in them recorded (the drawing thread's time in the scene, less its time
// inside OpenGL), for a table at the end.
#pragma once

#include <cstdio>
#include <vector>

#include "scenes/show_scenes.h"

// The start of the program, for the start-up time. Call first thing in main.
void MarkProgramStart();

// The same scenes, each wrapped so that its frames are timed.
SceneFactories TimedScenes(const SceneFactories& scenes);

// The table of every scene that drew a frame, in the order given (the order the show first
// plays them), the whole show, the start-up time (from MarkProgramStart to the end of the first
// frame's drawing) and the peak resident memory.
void PrintFrameStats(std::FILE* out, const std::vector<SceneSlot>& order);
