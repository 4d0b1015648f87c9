#pragma once
// Fixed values of the dialogs that callers and the dialogs must agree on.

// The polygon-count dialog: its range and the count shown when it opens.
inline constexpr unsigned POLYGON_COUNT_MIN = 0;
inline constexpr unsigned POLYGON_COUNT_MAX = 32767;
inline constexpr unsigned POLYGON_COUNT_INITIAL = 200;
