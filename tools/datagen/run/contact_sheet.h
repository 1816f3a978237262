// One picture of everything the show looks at and listens to: every texture with its name and
// size, crops of the high-resolution set beside the same crops of the originals enlarged, and
// the music's spectrogram and loudness with the scene changes marked.
#pragma once

#include <string>

#include "music/music.h"

namespace datagen {

bool WriteContactSheet(const std::string& path, const music::Pcm* music, std::string& error);

}  // namespace datagen
