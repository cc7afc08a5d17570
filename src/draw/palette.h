// The game's palette.
#pragma once

#include "raylib.h"

namespace palette {
// Alpha is 255 in every entry here, so each colour is opaque until a caller lowers it; DrawScene
// clears the frame with this one.
inline constexpr Color kBlack{0, 0, 0, 255};
// As a raylib tint this multiplies by one, leaving a picture's own colours unchanged.
inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kRed{230, 41, 55, 255};
inline constexpr Color kGold{255, 203, 0, 255};
inline constexpr Color kYellow{253, 249, 0, 255};
inline constexpr Color kDarkBlue{0, 82, 172, 255};
inline constexpr Color kDarkGrey{80, 80, 80, 255};
inline constexpr Color kGrey{130, 130, 130, 255};
inline constexpr Color kLightGrey{200, 200, 200, 255};
inline constexpr Color kGreen{0, 228, 48, 255};
inline constexpr Color kDarkGreen{0, 117, 44, 255};
inline constexpr Color kMaroon{190, 33, 55, 255};
inline constexpr Color kOffWhite{245, 245, 245, 255};
}  // namespace palette
