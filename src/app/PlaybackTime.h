#pragma once
// Playback positions in frames, wrapped into an animation of N frames with a remainder: a
// position far outside the animation (a large frame rate, many ticks) costs no more than one
// near it, and a position that is not a number comes back as frame 0.

#include <cmath>

// time wrapped into [0, frames); 0 for an empty animation or a time that is not finite.
inline float WrapPlaybackTime(float time, int frames) {
    if (frames <= 0 || !std::isfinite(time)) {
        return 0.0f;
    }
    const float n = static_cast<float>(frames);
    float wrapped = std::fmod(time, n);
    if (wrapped < 0.0f) {
        wrapped += n;
    }
    // Adding n to a tiny negative remainder can round up to n itself.
    return wrapped >= n ? 0.0f : wrapped;
}

// The frame index of a position: cut toward zero, then wrapped into 0 .. frames - 1.
inline int PlaybackFrameAt(float time, int frames) {
    if (frames <= 0 || !std::isfinite(time)) {
        return 0;
    }
    const float cut = std::trunc(std::fmod(time, static_cast<float>(frames)));
    int frame = static_cast<int>(cut);
    if (frame < 0) {
        frame += frames;
    }
    return frame >= frames ? 0 : frame;
}

// The frame a tick shows. Single steps show the frame the time is in. Playing shows the frame
// nearest the time, halves going the way it plays, so that forward and reverse alike begin on
// the frame they start from (0 forward, the last one backwards) and pass every frame once
// per lap.
inline int PlaybackShownFrame(float time, float speed, bool stepping, int frames) {
    float shown = std::trunc(time);
    if (!stepping) {
        shown = speed >= 0.0f ? std::floor(time + 0.5f) : std::ceil(time - 0.5f);
    }
    return PlaybackFrameAt(shown, frames);
}
