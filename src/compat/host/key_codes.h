// The keys the show reacts to, by their Windows virtual-key codes: what a host's KeyDown event
// carries and what a window procedure receives with WM_KEYDOWN. Letters and digits are their own
// upper-case characters, as on Windows.
#pragma once

#include <cstdint>

constexpr std::uintptr_t VK_RETURN = 0x0D;
constexpr std::uintptr_t VK_ESCAPE = 0x1B;
constexpr std::uintptr_t VK_SPACE = 0x20;
