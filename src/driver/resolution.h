// The size the picture is drawn at, as both entry points read it from text ("1920x1440", "auto").
#pragma once

#include <string>

// A fixed size, or whatever the window holds ("auto").
struct Resolution {
  bool automatic = false;
  int width = 0;
  int height = 0;
};

// The show's own size: the original picture, and the smallest one drawn.
inline constexpr int kShowWidth = 640;
inline constexpr int kShowHeight = 480;

// Reads "WxH" (4:3, from the show's own size up) or "auto". False, with the user's message in
// error, for anything else; the message names the size as "--resolution TEXT".
bool ParseResolution(const std::string& text, Resolution& resolution, std::string& error);
