/*
 * Sizes and centres the window for a first start.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

WindowRect FirstWindowRect(const WindowRect& availableScreen) {
    WindowRect rect;
    // On a 1280 by 720 screen at 0, 0: width min(1024, 1152) = 1024, height min(768, 648) = 648,
    // left 128, top 36.
    rect.width = std::min(FIRST_WINDOW_WIDTH,
                          static_cast<int>(availableScreen.width * FIRST_WINDOW_SCREEN_SHARE));
    rect.height = std::min(FIRST_WINDOW_HEIGHT,
                           static_cast<int>(availableScreen.height * FIRST_WINDOW_SCREEN_SHARE));
    rect.left = availableScreen.left + (availableScreen.width - rect.width) / 2;
    rect.top = availableScreen.top + (availableScreen.height - rect.height) / 2;
    return rect;
}
