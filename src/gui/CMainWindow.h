#pragma once
// The main window titled "Quorvane": menu bar, tool bar 128 and status bar built from the
// command table, the 3D view filling the rest. A thin shell over CMainFrame: it forwards every
// command, refreshes the update rules when a menu opens and at every timer tick, shows the status
// text, ticks playback every 66 ms and renders when the frame's idle rule says so.

#include "app/CommandIds.h"
#include "gui/CSdlJoystick.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class CCommandActions;
class CFrameSlider;
class CGlView;
class CMainFrame;
class CPrompter;
class CSettings;
class CStatusBar;
class QToolBar;

class CMainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int PLAYBACK_INTERVAL_MS = 66;

    // Reads the window rectangle from settings and lays the window out; the window is not shown.
    CMainWindow(CPrompter& prompter, CSettings& settings, QWidget* parent = nullptr);
    // Stops the timers, stores the window rectangle and takes the working set down, which
    // writes the settings.
    ~CMainWindow() override;

    // False when the working set could not be set up (no scene): the program must not start.
    bool IsCreated() const { return m_created; }
    CMainFrame& Frame() { return *m_frame; }
    CGlView& View() { return *m_view; }
    CStatusBar& StatusPane() { return *m_statusBar; }
    CCommandActions& Actions() { return *m_actions; }
    QToolBar& ToolBar() { return *m_toolBar; }
    CFrameSlider& FrameSlider() { return *m_frameSlider; }
    const QTimer& PlaybackTimer() const { return m_playbackTimer; }

protected:
    // "E&xit" and the window manager's close button: unsaved changes are offered "Save",
    // "Discard" or "Cancel" first, and the window stays open on Cancel or on a save that did not
    // write the model.
    void closeEvent(QCloseEvent* event) override;

private:
    void BindWindowCommands();
    void PlaceWindow();
    void StoreWindowRect();
    void OnIdle();
    void OnPlaybackTick();
    void OnCommandRan(CommandId number);
    // The frame slider goes into the tool bar right after the Play buttons.
    void AddFrameSlider();
    void UpdateStates();

    CGlView* m_view = nullptr;
    CStatusBar* m_statusBar = nullptr;
    // Before the frame, whose controller reads it to the end.
    CSdlJoystick m_joystick{this};
    std::unique_ptr<CMainFrame> m_frame;
    CCommandActions* m_actions = nullptr;
    QToolBar* m_toolBar = nullptr;
    CFrameSlider* m_frameSlider = nullptr;
    QTimer m_playbackTimer;
    QTimer m_idleTimer;
    bool m_created = false;
};
