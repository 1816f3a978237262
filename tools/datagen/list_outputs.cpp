// The files datagen writes, one path under Data/ a line, as `datagen --list-outputs` prints them.
// The build compiles and runs this while it configures, to name the data step's outputs before
// datagen itself is built.
#include <cstdio>

#include "outputs.h"

int main() {
  datagen::PrintOutputs(stdout);
  return 0;
}
