#pragma once
// The main window's rectangle on the screen, as the settings keep it, and where the window opens
// when the settings keep none.

// Left, top, width and height in screen pixels.
struct WindowRect {
    int left = 50;
    int top = 50;
    int width = 300;
    int height = 350;
    constexpr bool operator==(const WindowRect&) const = default;
};

// The first window: 1024 by 768 pixels, so that every menu of the bar shows, but at most 90 % of
// the available screen area each way, centred on it.
inline constexpr int FIRST_WINDOW_WIDTH = 1024;
inline constexpr int FIRST_WINDOW_HEIGHT = 768;
inline constexpr double FIRST_WINDOW_SCREEN_SHARE = 0.9;

WindowRect FirstWindowRect(const WindowRect& availableScreen);
