#include "app/CPlaybackCommands.h"

#include "app/CMainFrame.h"
#include "formats/CAnimationDispatch.h"
#include "platform/PathNames.h"

#include <string>

namespace {

int FrameCount(const CMainFrame& frame) {
    return frame.m_animation.FrameCount();
}

// Forward (+1) and Reverse (-1): the same button again stops, the other turns the direction,
// and either one leaves single-step mode playing.
void OnPlay(CMainFrame& frame, float speed) {
    const float oldSpeed = frame.m_playSpeed;
    frame.m_playSpeed = speed;
    if (frame.m_playing && frame.m_stepping) {
        frame.m_stepping = false;
        return;
    }
    if (frame.m_playing && oldSpeed != speed) {
        return;
    }
    const bool wasPlaying = frame.m_playing;
    frame.m_playing = !wasPlaying;
    frame.m_stepping = false;
    if (wasPlaying) {
        frame.StopPosedDisplay();
        return;
    }
    // Reverse starts on the last frame; a shown frame outside the animation forces the first
    // tick to show it.
    const int frames = FrameCount(frame);
    frame.m_animTime = speed > 0.0f ? 0.0f : static_cast<float>(frames - 1);
    frame.m_shownFrame = speed > 0.0f ? -1 : frames;
    frame.StartPosedModel();
}

// Next (+1) and Back (-1): single steps, starting playback at the first or last frame.
void OnStep(CMainFrame& frame, float speed) {
    frame.m_stepping = true;
    frame.m_playSpeed = speed;
    if (frame.m_playing) {
        frame.m_animTime += speed;
        return;
    }
    const int frames = FrameCount(frame);
    frame.m_playing = true;
    frame.m_animTime = speed > 0.0f ? 0.0f : static_cast<float>(frames - 1);
    frame.m_shownFrame = speed > 0.0f ? -1 : frames;
    frame.StartPosedModel();
}

// The shown frame is set one step before the target, so that the next tick's frame differs
// from it and is shown.
void OnRewind(CMainFrame& frame) {
    frame.m_animTime = 0.0f;
    frame.m_shownFrame = static_cast<int>(-frame.m_playSpeed);
}

void OnFastForward(CMainFrame& frame) {
    const int last = FrameCount(frame) - 1;
    frame.m_animTime = static_cast<float>(last);
    frame.m_shownFrame = static_cast<int>(static_cast<float>(last) - frame.m_playSpeed);
}

void OnQuickPick(CMainFrame& frame) {
    // The import replaces the animation the path belongs to, so it works on a copy.
    const std::string path = frame.m_animation.Path();
    MeshIoFailure failure;
    std::optional<std::string> opened =
        ImportAnimation(frame.m_animation, path, frame.m_prompter, failure);
    if (!opened) {
        if (!failure.Cancelled()) {
            frame.ShowStatus("Could not read '%s': %s", FileName(path).c_str(),
                             failure.reason.c_str());
        }
        return;
    }
    frame.m_animTime = 0.0f;
    frame.m_shownFrame = -1;
    frame.ShowStatus("Opened: %s", opened->c_str());
}

} // namespace

void BindPlaybackCommands(CMainFrame& frame) {
    CCommandTable& commands = frame.m_commands;
    CMainFrame* f = &frame;
    const CommandRule hasFrames = [f] { return FrameCount(*f) > 0; };
    auto playingAt = [f](float speed) {
        return [f, speed] { return f->m_playing && !f->m_stepping && f->m_playSpeed == speed; };
    };
    auto steppingAt = [f](float speed) {
        return [f, speed] { return f->m_playing && f->m_stepping && f->m_playSpeed == speed; };
    };
    commands.Bind(
        ID_ANIM_LOOP, [f] { f->m_loop = !f->m_loop; }, [f] { return f->m_loop; }, hasFrames);
    commands.Bind(
        ID_PLAY_REWIND, [f] { OnRewind(*f); }, {}, hasFrames);
    commands.Bind(
        ID_PLAY_REVERSE, [f] { OnPlay(*f, -1.0f); }, playingAt(-1.0f), hasFrames);
    commands.Bind(
        ID_PLAY_BACK, [f] { OnStep(*f, -1.0f); }, steppingAt(-1.0f), hasFrames);
    commands.Bind(
        ID_PLAY_STOP, [f] { f->StopPlayback(); }, {},
        [f] { return FrameCount(*f) > 0 && f->m_playing; });
    commands.Bind(
        ID_PLAY_NEXT, [f] { OnStep(*f, 1.0f); }, steppingAt(1.0f), hasFrames);
    commands.Bind(
        ID_PLAY_FORWARD, [f] { OnPlay(*f, 1.0f); }, playingAt(1.0f), hasFrames);
    commands.Bind(
        ID_PLAY_FAST_FORWARD, [f] { OnFastForward(*f); }, {}, hasFrames);
    commands.Bind(
        ID_ANIM_QUICK_PICK, [f] { OnQuickPick(*f); }, {}, hasFrames);
}
