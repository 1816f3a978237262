// An MP3 as the browser decoded it: the sound stays on the page, where the channel's voice plays
// it as it is and reading copies samples out of it.
#pragma once

#include <cstdint>

#include "compat/bass/mp3_source.h"

struct compat::bass::Mp3Source::Impl {
  int sound = 0;  // the id of the page's decoded copy
  std::int64_t position = 0;
};
