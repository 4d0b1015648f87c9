#include "gui/CMainWindow.h"

#include "app/CMainFrame.h"
#include "gui/CCommandActions.h"
#include "gui/CFrameSlider.h"
#include "gui/CGlView.h"
#include "gui/CStatusBar.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <ctime>

namespace {

// The processor clock in milliseconds, the resolution at which the idle rule renders at most
// once: a finer clock would only render the same picture more often.
std::clock_t ProcessorClockMs() {
    return std::clock() / (CLOCKS_PER_SEC / 1000);
}

} // namespace

CMainWindow::CMainWindow(CPrompter& prompter, CSettings& settings, QWidget* parent)
    : QMainWindow(parent) {
    Q_INIT_RESOURCE(quorvane);
    setObjectName("mainWindow");
    setWindowTitle("Quorvane");
    setWindowIcon(QIcon(":/icons/quorvane.xpm"));

    m_view = new CGlView(this);
    m_view->setObjectName("view3d");
    setCentralWidget(m_view);
    // Focus given to the window goes on to the 3D view, so that the keyboard drives the
    // controller from the start, and again after a dialog closes.
    setFocusProxy(m_view);
    m_view->setFocus();
    m_statusBar = new CStatusBar(this);
    setStatusBar(m_statusBar);

    m_frame = std::make_unique<CMainFrame>(prompter, settings, *m_statusBar, *m_view);
    BindWindowCommands();
    m_actions = new CCommandActions(m_frame->m_commands, *this);
    m_actions->BuildMenuBar();
    m_toolBar = m_actions->BuildToolBar();
    AddFrameSlider();
    m_actions->UpdateRecentFiles(m_frame->m_recentFiles, m_frame->m_workDir);
    m_actions->UpdateStates();
    connect(m_actions, &CCommandActions::CommandRan, this, &CMainWindow::OnCommandRan);
    if (QMenu* file = menuBar()->findChild<QMenu*>("menuFile")) {
        connect(file, &QMenu::aboutToShow, this, [this] {
            m_actions->UpdateRecentFiles(m_frame->m_recentFiles, m_frame->m_workDir);
        });
    }

    PlaceWindow();
    m_frame->m_pJoystick = &m_joystick;
    m_created = m_frame->Create();
    // The view only reports the mouse; the frame moves the camera.
    connect(m_view, &CGlView::WheelTurned, this,
            [this](double notches) { m_frame->WheelZoom(notches); });
    connect(m_view, &CGlView::OrbitDragged, this,
            [this](int dx, int dy) { m_frame->OrbitCamera(dx, dy); });
    connect(m_view, &CGlView::PanDragged, this,
            [this](int dx, int dy) { m_frame->PanCamera(dx, dy); });
    connect(m_view, &CGlView::ControlKey, this,
            [this](int key, bool pressed) { m_frame->ControlKey(key, pressed); });
    connect(m_view, &CGlView::ControlDragged, this, [this](int dx, int dy, unsigned modifiers) {
        m_frame->ControlMouseDrag(dx, dy, modifiers);
    });

    connect(&m_playbackTimer, &QTimer::timeout, this, &CMainWindow::OnPlaybackTick);
    m_playbackTimer.start(PLAYBACK_INTERVAL_MS);
    m_frame->m_timerId = 1;

    // Idle work in the manner of a message loop: after anything wakes the event loop, the idle
    // rule runs again and again while it renders, then rests until the next event.
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &CMainWindow::OnIdle);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
        if (!m_idleTimer.isActive()) {
            m_idleTimer.start();
        }
    });
    m_idleTimer.start();
}

CMainWindow::~CMainWindow() {
    m_playbackTimer.stop();
    m_frame->m_timerId = 0;
    m_idleTimer.stop();
    StoreWindowRect();
    m_frame.reset();
}

void CMainWindow::BindWindowCommands() {
    CCommandTable& commands = m_frame->m_commands;
    commands.Bind(ID_APP_EXIT, [this] { close(); });
    commands.Bind(
        ID_VIEW_TOOLBAR, [this] { m_toolBar->setVisible(m_toolBar->isHidden()); },
        [this] { return m_toolBar != nullptr && !m_toolBar->isHidden(); });
    commands.Bind(
        ID_VIEW_STATUS_BAR, [this] { m_statusBar->setVisible(m_statusBar->isHidden()); },
        [this] { return !m_statusBar->isHidden(); });
}

void CMainWindow::PlaceWindow() {
    const WindowRect& rect = m_frame->m_windowRect;
    QRect wanted(rect.left, rect.top, rect.width, rect.height);
    // A stored rectangle that no screen shows, or one too small to use, would leave the window
    // out of reach; the first window's place is used instead, as when none is stored.
    bool onScreen = false;
    for (QScreen* screen : QGuiApplication::screens()) {
        onScreen = onScreen || screen->availableGeometry().intersects(wanted);
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    if ((!m_frame->m_windowRectStored || !onScreen || rect.width < 100 || rect.height < 100) &&
        primary != nullptr) {
        QRect available = primary->availableGeometry();
        WindowRect first = FirstWindowRect(
            {available.left(), available.top(), available.width(), available.height()});
        wanted = QRect(first.left, first.top, first.width, first.height);
    }
    move(wanted.topLeft());
    resize(wanted.size());
}

void CMainWindow::StoreWindowRect() {
    WindowRect& rect = m_frame->m_windowRect;
    rect.left = x();
    rect.top = y();
    rect.width = width();
    rect.height = height();
}

void CMainWindow::closeEvent(QCloseEvent* event) {
    if (m_frame->ConfirmDiscardChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void CMainWindow::OnIdle() {
    if (!m_frame->OnIdle(ProcessorClockMs())) {
        m_idleTimer.stop();
    }
}

void CMainWindow::AddFrameSlider() {
    m_frameSlider = new CFrameSlider(*m_frame, m_toolBar);
    const QList<QAction*> buttons = m_toolBar->actions();
    const auto record =
        std::find(buttons.begin(), buttons.end(), m_actions->Action(ID_PLAY_RECORD));
    if (record != buttons.end() && record + 1 != buttons.end()) {
        m_toolBar->insertWidget(*(record + 1), m_frameSlider);
    } else {
        m_toolBar->addWidget(m_frameSlider);
    }
    connect(m_frameSlider, &CFrameSlider::Scrubbed, this, &CMainWindow::UpdateStates);
}

void CMainWindow::UpdateStates() {
    m_actions->UpdateStates();
    m_frameSlider->Refresh();
}

void CMainWindow::OnPlaybackTick() {
    m_frame->OnPlaybackTick();
    // Tool-bar buttons follow the update rules at idle time; the tick is the idle beat.
    UpdateStates();
}

void CMainWindow::OnCommandRan(CommandId) {
    UpdateStates();
}
