// The real main window under a display: title, menus, status line, the 3D view's pixels and
// uploads, commands triggered through the menus, the About box answered, settings on close.
#include "app/CMainFrame.h"
#include "app/CommandRows.h"
#include "gui/CApplication.h"
#include "gui/CCommandActions.h"
#include "gui/CFrameSlider.h"
#include "gui/CGlView.h"
#include "gui/CMainWindow.h"
#include "gui/CQtPrompter.h"
#include "gui/CQtSettings.h"
#include "gui/CStatusBar.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"

#include "KitTestUtil.h"
#include "ObjFixtures.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

namespace {

QSettings StoredSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quorvane Animator",
                     "Quorvane");
}

// Answers the modal windows that come up, one after the other, each with its own step; a step
// returns false while the window shown is not yet the one it answers, or has not taken the
// answer yet, and is tried again. The timer stops after the last step, or when a step got nowhere
// for half a minute (a loaded machine under the sanitizers is slow to show a file dialog): it then
// closes the window left open, so that the test fails instead of waiting for ever.
void AnswerModals(std::vector<std::function<bool(QWidget*)>> steps) {
    auto* timer = new QTimer;
    auto next = std::make_shared<std::size_t>(0);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, steps, next, waited] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && steps[*next](modal)) {
            ++*next;
            *waited = 0;
        }
        const bool givingUp = ++*waited > 1500;
        if (givingUp) {
            ADD_FAILURE() << "a modal window was not answered by step " << *next;
            if (modal != nullptr && modal->isVisible()) {
                modal->close();
            }
        }
        if (*next == steps.size() || givingUp) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

// The step that picks a file in the file dialog.
std::function<bool(QWidget*)> PickFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            return false;
        }
        dialog->selectFile(path);
        // selectFile leaves the name field alone while it has the focus, so the name is typed
        // into it as the user would.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) {
            name->setText(path);
        }
        // The file dialog's own accept checks the name as its Open button does; a dialog that
        // stays open is tried again at the next tick.
        static_cast<QDialog*>(dialog)->accept();
        return !dialog->isVisible();
    };
}

// The step that types a name into the name-entry dialog and presses OK.
std::function<bool(QWidget*)> TypeName(const QString& name) {
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        auto* edit = modal->findChild<QLineEdit*>();
        if (dialog == nullptr || qobject_cast<QFileDialog*>(modal) != nullptr || edit == nullptr) {
            return false;
        }
        edit->setText(name);
        dialog->accept();
        return true;
    };
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override { StoredSettings().clear(); }

    void Open() {
        m_settings = std::make_unique<CQtSettings>();
        m_prompter = std::make_unique<CQtPrompter>();
        m_window = std::make_unique<CMainWindow>(*m_prompter, *m_settings);
        m_prompter->SetParentWidget(m_window.get());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Closes and destroys the window, which writes the settings, then the settings object.
    void CloseAndDestroy() {
        m_window->close();
        m_window.reset();
        m_settings.reset();
    }

    QAction* Action(CommandId number) { return m_window->Actions().Action(number); }

    // Presses a key chord in the 3D view as the user would. Shortcuts answer only in the active
    // window, and with no window manager nothing gives the activation back when a dialog closes.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(&m_window->View(), key, modifiers);
    }

    // Runs a command whose only question is a name, typing name into it.
    void RunNamed(CommandId number, const QString& name) {
        AnswerModals({TypeName(name)});
        Action(number)->trigger();
    }

    // The widget pixel where the view shows a world point.
    QPoint PixelOf(const C3dVector& world) {
        C3dProjection p = m_window->View().GetViewport().Project(world);
        return QPoint(int(p.x / p.w), int(p.y / p.w));
    }
    QString StatusText() { return m_window->StatusPane().MessageText(); }
    // Waits for the status line to read text. QtTest's QTRY macros would report a timeout to
    // QtTest's own log only, where this test runner never looks.
    bool StatusBecomes(const QString& text) {
        bool shown = QTest::qWaitFor([&] { return StatusText() == text; }, 5000);
        if (!shown) {
            ADD_FAILURE() << "the status line reads '" << StatusText().toStdString() << "'";
        }
        return shown;
    }

    // A frame of the 3D view as it is shown now.
    QImage Grab() {
        m_window->Frame().RequestRedraw();
        return m_window->View().grabFramebuffer();
    }

    std::unique_ptr<CQtSettings> m_settings;
    std::unique_ptr<CQtPrompter> m_prompter;
    std::unique_ptr<CMainWindow> m_window;
};

TEST_F(MainWindowTest, OpensWithTitleMenusToolBarAndStatusPanes) {
    Open();
    EXPECT_EQ(m_window->windowTitle(), "Quorvane");
    QStringList menus;
    for (QAction* action : m_window->menuBar()->actions()) {
        menus << action->text();
    }
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "&Model", "&Skeleton", "&Animation",
                                  "&Textures", "&Camera", "&Help"}));
    QMenu* file = m_window->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(Action(ID_FILE_NEW)));
    EXPECT_EQ(Action(ID_EDIT_UNDO)->text(), "&Undo\tCtrl+Z");
    EXPECT_EQ(Action(ID_EDIT_UNDO)->shortcut(), QKeySequence("Ctrl+Z"));

    int buttons = 0;
    QList<QAction*> items = m_window->ToolBar().actions();
    for (QAction* action : items) {
        buttons += action->data().isValid() ? 1 : 0;
    }
    EXPECT_EQ(buttons, 20);
    // The frame slider follows the Play buttons, and waits for an animation.
    const auto record = items.indexOf(Action(ID_PLAY_RECORD));
    ASSERT_GE(record, 0);
    ASSERT_LT(record + 1, items.size());
    EXPECT_EQ(m_window->ToolBar().widgetForAction(items[record + 1]), &m_window->FrameSlider());
    EXPECT_FALSE(m_window->FrameSlider().isEnabled());
    auto* newButton =
        qobject_cast<QToolButton*>(m_window->ToolBar().widgetForAction(Action(ID_FILE_NEW)));
    ASSERT_NE(newButton, nullptr);
    EXPECT_EQ(newButton->toolTip(), "New");
    EXPECT_FALSE(newButton->icon().isNull());

    // Creation ends by selecting nothing; the lock indicators sit beside the message pane.
    EXPECT_EQ(StatusText(), "No selection");
    for (const char* name : {"indicatorCAP", "indicatorNUM", "indicatorSCRL"}) {
        EXPECT_NE(m_window->statusBar()->findChild<QWidget*>(name), nullptr) << name;
    }

    // Commands without behaviour yet are shown disabled; bound ones are enabled.
    EXPECT_FALSE(Action(ID_MODEL_MAKE_BODY_PARTS)->isEnabled());
    EXPECT_TRUE(Action(ID_FILE_NEW)->isEnabled());
    EXPECT_FALSE(Action(ID_EDIT_UNDO)->isEnabled());
}

// A prompt shows while the pointer is over its menu item or tool-bar button; then the program's
// own text (here a refusal's reason) comes back.
TEST_F(MainWindowTest, PromptsShowWhileThePointerIsOverTheirItemAndTheReasonComesBack) {
    Open();
    const QString reason = "Could not read 'walk.obj': the file ends inside a face";
    m_window->Frame().ShowStatus("%s", reason.toStdString().c_str());
    QMenu* file = m_window->menuBar()->actions().front()->menu();
    file->popup(m_window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::mouseMove(file, file->actionGeometry(Action(ID_FILE_NEW)).center());
    EXPECT_TRUE(StatusBecomes("Discard current work and start new work."));
    file->hide();
    EXPECT_TRUE(StatusBecomes(reason));

    QWidget* save = m_window->ToolBar().widgetForAction(Action(ID_FILE_SAVE));
    ASSERT_NE(save, nullptr);
    QTest::mouseMove(save, QPoint(save->width() / 2, save->height() / 2));
    EXPECT_TRUE(StatusBecomes("Save the current project."));
    QTest::mouseMove(&m_window->View(), QPoint(5, 5));
    EXPECT_TRUE(StatusBecomes(reason));

    // Text the program writes while a prompt shows (a command run from its button) is seen at
    // once.
    QTest::mouseMove(save, QPoint(save->width() / 2, save->height() / 2));
    EXPECT_TRUE(StatusBecomes("Save the current project."));
    m_window->Frame().ShowStatus("Saved: /tmp/walk.obj");
    EXPECT_EQ(StatusText(), "Saved: /tmp/walk.obj");
    EXPECT_TRUE(m_window->StatusPane().findChild<QLabel*>("messagePane")->isVisible());
}

TEST_F(MainWindowTest, ViewShowsBlackBackgroundAndDrawsShapes) {
    Open();
    QImage empty = Grab();
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), QColor(Qt::black));

    // A white box at the origin, seen by the front camera, covers the centre of the view.
    C3dScene& scene = *m_window->Frame().m_pScene;
    auto* box = new C3dShape;
    scene.Own(box);
    scene.AddChild(box);
    box->CreateCuboid(20, 20, 20);
    box->SetColor({1, 1, 1});
    QImage solid = Grab();
    QColor centre = solid.pixelColor(solid.width() / 2, solid.height() / 2);
    EXPECT_GT(centre.red(), 60);
    EXPECT_EQ(centre.red(), centre.blue()); // white light on a white box stays grey
    EXPECT_EQ(solid.pixelColor(2, 2), QColor(Qt::black));

    // Wireframe: outlines only, so the middle of the front face shows the background again.
    box->SetQuality(C3D_QUALITY_WIREFRAME);
    QImage wire = Grab();
    EXPECT_EQ(wire.pixelColor(wire.width() / 2 + 3, wire.height() / 2 + 3), QColor(Qt::black));
}

TEST_F(MainWindowTest, UnchangedFramesUploadNothingAndChangesUpdateInPlace) {
    Open();
    C3dScene& scene = *m_window->Frame().m_pScene;
    auto* box = new C3dShape;
    scene.Own(box);
    scene.AddChild(box);
    box->CreateCuboid(10, 10, 10);
    Grab();
    EXPECT_GT(m_window->View().LastFrameUploads(), 0);
    Grab();
    EXPECT_EQ(m_window->View().LastFrameUploads(), 0);

    // New vertex data goes into the existing vertex buffer: one write, no new buffers.
    std::vector<C3dVertex> vertices = box->GetFaceGroups()[0].vertices;
    for (C3dVertex& vertex : vertices) {
        vertex.position = vertex.position * 2.0f;
    }
    ASSERT_TRUE(box->SetGroupVertices(0, vertices));
    Grab();
    EXPECT_EQ(m_window->View().LastFrameUploads(), 1);
    Grab();
    EXPECT_EQ(m_window->View().LastFrameUploads(), 0);
}

TEST_F(MainWindowTest, NewReplacesTheSceneAndCursorTogglesItsCheck) {
    Open();
    CMainFrame& frame = m_window->Frame();
    frame.m_projectPath = "/tmp/old.kvr";
    std::uint64_t oldScene = frame.m_pScene->GetId();
    frame.ShowStatus("busy");
    Action(ID_FILE_NEW)->trigger();
    ASSERT_NE(frame.m_pScene, nullptr);
    EXPECT_NE(frame.m_pScene->GetId(), oldScene);
    EXPECT_TRUE(frame.m_projectPath.empty());
    EXPECT_EQ(StatusText(), "No selection");
    QImage image = Grab();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));

    EXPECT_FALSE(Action(ID_VIEW_CURSOR)->isChecked());
    Action(ID_VIEW_CURSOR)->trigger();
    EXPECT_TRUE(frame.m_onDemandRedraw);
    EXPECT_TRUE(Action(ID_VIEW_CURSOR)->isChecked());
}

TEST_F(MainWindowTest, BackgroundAndTexturesShowTheirImages) {
    Open();
    CMainFrame& frame = m_window->Frame();
    frame.m_blueScreen = true;
    frame.UpdateBackground();
    QImage blue = Grab();
    EXPECT_EQ(blue.pixelColor(3, 3), QColor(0, 0, 255));

    // An unlit box textured white shows the texture's colour, not the group's red.
    C3dScene& scene = *frame.m_pScene;
    auto* box = new C3dShape;
    scene.Own(box);
    scene.AddChild(box);
    box->CreateCuboid(20, 20, 20);
    box->SetColor({1, 0, 0});
    box->SetTexture(&frame.m_whiteTexture);
    box->SetQuality(C3D_FILL_SOLID | C3D_LIGHT_OFF | C3D_SHADE_FLAT);
    QImage textured = Grab();
    EXPECT_EQ(textured.pixelColor(textured.width() / 2, textured.height() / 2), QColor(Qt::white));

    // Decal transparency leaves the black texture's pixels out: the blue background shows.
    box->SetTexture(&frame.m_blackTexture);
    QImage decal = Grab();
    EXPECT_EQ(decal.pixelColor(decal.width() / 2, decal.height() / 2), QColor(0, 0, 255));
}

TEST_F(MainWindowTest, ClickInTheViewCallsThePickCallbackWithTheShapeUnderTheMouse) {
    Open();
    C3dScene& scene = *m_window->Frame().m_pScene;
    auto* box = new C3dShape;
    scene.Own(box);
    scene.AddChild(box);
    box->CreateCuboid(20, 20, 20);
    std::vector<C3dFrame*> picked;
    m_window->View().SetPickCallback(
        [&picked](C3dFrame* frame, int, int) { picked.push_back(frame); });
    CGlView& view = m_window->View();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2, view.height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(picked, (std::vector<C3dFrame*>{box, nullptr}));
}

TEST_F(MainWindowTest, IdleRendersContinuouslyOrOnlyOnRequestWithCursorChecked) {
    Open();
    CGlView& view = m_window->View();
    EXPECT_TRUE(m_window->PlaybackTimer().isActive());
    EXPECT_EQ(m_window->PlaybackTimer().interval(), CMainWindow::PLAYBACK_INTERVAL_MS);
    int before = view.FrameCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.FrameCount() > before + 2; }, 5000));

    Action(ID_VIEW_CURSOR)->trigger();
    QTest::qWait(100); // the request made by the command itself is served
    int resting = view.FrameCount();
    QTest::qWait(300);
    EXPECT_EQ(view.FrameCount(), resting);
    m_window->Frame().RequestRedraw();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.FrameCount() == resting + 1; }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(view.FrameCount(), resting + 1);
}

TEST_F(MainWindowTest, ToolbarAndStatusBarCommandsHideAndShowTheirBars) {
    Open();
    Action(ID_VIEW_TOOLBAR)->trigger();
    EXPECT_FALSE(m_window->ToolBar().isVisible());
    EXPECT_FALSE(Action(ID_VIEW_TOOLBAR)->isChecked());
    Action(ID_VIEW_TOOLBAR)->trigger();
    EXPECT_TRUE(m_window->ToolBar().isVisible());
    EXPECT_TRUE(Action(ID_VIEW_TOOLBAR)->isChecked());
    Action(ID_VIEW_STATUS_BAR)->trigger();
    EXPECT_FALSE(m_window->statusBar()->isVisible());
    Action(ID_VIEW_STATUS_BAR)->trigger();
    EXPECT_TRUE(m_window->statusBar()->isVisible());
}

TEST_F(MainWindowTest, AboutShowsAModalBoxThatTheUserCloses) {
    Open();
    QString title;
    QTimer::singleShot(200, [&title] {
        QWidget* box = QApplication::activeModalWidget();
        if (box != nullptr) {
            title = box->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(box)) {
                dialog->accept();
            } else {
                box->close();
            }
        }
    });
    Action(ID_APP_ABOUT)->trigger();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, WindowRectangleComesFromAndGoesBackToTheSettings) {
    {
        QSettings stored = StoredSettings();
        stored.setValue("Settings/Window/Left", 120);
        stored.setValue("Settings/Window/Top", 90);
        stored.setValue("Settings/Window/Width", 640);
        stored.setValue("Settings/Window/Height", 480);
        stored.setValue("Settings/Options/ViewHit", 0);
    }
    Open();
    EXPECT_EQ(m_window->pos(), QPoint(120, 90));
    EXPECT_EQ(m_window->size(), QSize(640, 480));
    m_window->resize(700, 500);
    Action(ID_APP_EXIT)->trigger();
    EXPECT_FALSE(m_window->isVisible());
    CloseAndDestroy();

    QSettings stored = StoredSettings();
    EXPECT_EQ(stored.value("Settings/Window/Left").toInt(), 120);
    EXPECT_EQ(stored.value("Settings/Window/Top").toInt(), 90);
    EXPECT_EQ(stored.value("Settings/Window/Width").toInt(), 700);
    EXPECT_EQ(stored.value("Settings/Window/Height").toInt(), 500);
    EXPECT_EQ(stored.value("Settings/Options/ViewHit").toInt(), 0);
    EXPECT_EQ(stored.value("Settings/Options/ViewSel").toInt(), 1);
    EXPECT_EQ(stored.value("Settings/ControlType").toInt(), 0);
    EXPECT_TRUE(stored.contains("Settings/ControlDevice"));
    EXPECT_TRUE(stored.contains("Settings/ControlObject"));
}

// Where the window opens without a usable stored rectangle: 1024 by 768 (at most 90 % of the
// available screen), centred on the primary screen.
QRect FirstWindow() {
    QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    WindowRect first =
        FirstWindowRect({available.left(), available.top(), available.width(), available.height()});
    return QRect(first.left, first.top, first.width, first.height);
}

TEST_F(MainWindowTest, StoredRectanglesThatCannotBeUsedGiveTheFirstWindow) {
    struct Case {
        int left, top, width, height;
    };
    for (Case c : {Case{-9000, -9000, 400, 400}, Case{100, 100, 3, 2}, Case{100, 100, -50, 300}}) {
        {
            QSettings stored = StoredSettings();
            stored.setValue("Settings/Window/Left", c.left);
            stored.setValue("Settings/Window/Top", c.top);
            stored.setValue("Settings/Window/Width", c.width);
            stored.setValue("Settings/Window/Height", c.height);
        }
        Open();
        EXPECT_EQ(m_window->pos(), FirstWindow().topLeft()) << c.left << "," << c.width;
        EXPECT_EQ(m_window->size(), FirstWindow().size()) << c.left << "," << c.width;
        CloseAndDestroy();
    }
}

TEST_F(MainWindowTest, FirstStartOpensA1024By768WindowCentredThatShowsEveryMenu) {
    Open();
    QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QSize expected(std::min(1024, int(available.width() * 0.9)),
                   std::min(768, int(available.height() * 0.9)));
    EXPECT_EQ(m_window->size(), expected);
    EXPECT_EQ(m_window->geometry().center(), available.center());
    // Every top-level menu has room in the bar: none is left to the overflow button.
    QMenuBar* bar = m_window->menuBar();
    for (QAction* action : bar->actions()) {
        QRect place = bar->actionGeometry(action);
        EXPECT_TRUE(bar->rect().contains(place)) << action->text().toStdString();
    }
    CloseAndDestroy();
    QSettings stored = StoredSettings();
    EXPECT_EQ(stored.value("Settings/Window/Width").toInt(), expected.width());
    EXPECT_EQ(stored.value("Settings/Window/Height").toInt(), expected.height());
}

// A 40 by 40 square facing the front camera in the plane z = 0, in one triangle group, wound
// both ways so that it shows whichever side the renderer keeps.
QString WriteSquare(const QTemporaryDir& folder) {
    QString path = folder.filePath("square.obj");
    std::ofstream out(QFile::encodeName(path).toStdString());
    out << "v -20 -20 0\nv 20 -20 0\nv 20 20 0\nv -20 20 0\n"
           "g body\nusemtl skin\nf 1 2 3\nf 1 3 4\nf 1 3 2\nf 1 4 3\n";
    return path;
}

TEST_F(MainWindowTest, BodyPartsImportShowsTheModelInTheView) {
    Open();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = WriteSquare(folder);
    QImage empty = Grab();
    ASSERT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), QColor(Qt::black));

    AnswerModals({PickFile(path), TypeName("square")});
    Action(ID_IMPORT_BODY_PARTS)->trigger();

    CMainFrame& frame = m_window->Frame();
    ASSERT_EQ(frame.m_model.VertexCount(), 4);
    EXPECT_EQ(frame.m_model.MeshName(), "square");
    std::string opened = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    EXPECT_EQ(StatusText().toStdString(), "Opened: " + opened);
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);

    QImage shown = Grab();
    QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(centre.red() + centre.green() + centre.blue(), 150) << centre.name().toStdString();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::black));

    // The recent-file entry now names the file.
    QMenu* file = m_window->menuBar()->actions().front()->menu();
    emit file->aboutToShow();
    EXPECT_TRUE(Action(ID_FILE_MRU_FILE1)->isEnabled());
    EXPECT_TRUE(Action(ID_FILE_MRU_FILE1)->text().endsWith("square.obj"));

    // Wireframe lets the background show through the middle of a triangle.
    Action(ID_MODEL_SOLID)->trigger();
    EXPECT_FALSE(Action(ID_MODEL_SOLID)->isChecked());
    QImage wire = Grab();
    EXPECT_EQ(wire.pixelColor(wire.width() / 2 + 9, wire.height() / 2 - 4), QColor(Qt::black));
}

// An 8 by 8 orange 24-bit TGA at folder/name.
QString WriteOrangeTga(const QTemporaryDir& folder, const QString& name) {
    QString path = folder.filePath(name);
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 24, 0};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int pixel = 0; pixel < 64; ++pixel) {
        out << char(0) << char(128) << char(255); // blue, green, red
    }
    return path;
}

TEST_F(MainWindowTest, ATextureNamedAfterTheMaterialShowsOnTheModelWhileTexturedIsOn) {
    Open();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AnswerModals({PickFile(WriteSquare(folder)), TypeName("square")});
    Action(ID_IMPORT_BODY_PARTS)->trigger();
    ASSERT_EQ(m_window->Frame().m_model.VertexCount(), 4);

    AnswerModals({PickFile(WriteOrangeTga(folder, "skin.tga"))});
    Action(ID_TEXTURES_LOAD)->trigger();
    EXPECT_TRUE(StatusText().startsWith("Loaded texture 'skin' from "))
        << StatusText().toStdString();
    // A point inside the square away from the line the selected shape shows from its centre.
    const QPoint inside = PixelOf({-10, -10, 0});
    const auto insideOf = [inside](const QImage& image) {
        return image.pixelColor(inside * image.devicePixelRatio());
    };
    const QColor plain = insideOf(Grab());
    EXPECT_GT(plain.blue(), 60) << plain.name().toStdString();

    EXPECT_FALSE(Action(ID_MODEL_TEXTURED)->isChecked());
    Action(ID_MODEL_TEXTURED)->trigger();
    EXPECT_TRUE(Action(ID_MODEL_TEXTURED)->isChecked());
    // Lit, the orange keeps its hue: red above green above blue, and next to no blue.
    const QColor textured = insideOf(Grab());
    EXPECT_GT(textured.red(), 80) << textured.name().toStdString();
    EXPECT_GT(textured.red(), textured.green() + 30) << textured.name().toStdString();
    EXPECT_GT(textured.green(), textured.blue() + 20) << textured.name().toStdString();
    EXPECT_LT(textured.blue(), 30) << textured.name().toStdString();

    Action(ID_MODEL_TEXTURED)->trigger();
    EXPECT_EQ(insideOf(Grab()), plain);
}

// The share of the image's rows that show something other than the black background.
double ShownRowShare(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::black)) {
                ++rows;
                break;
            }
        }
    }
    return double(rows) / image.height();
}

// Turns the mouse wheel over the middle of the widget by notches (positive: away from the user).
void TurnWheel(QWidget& widget, int notches) {
    QPointF middle(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent wheel(middle, widget.mapToGlobal(middle), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

// Drags with the middle button from the middle of the widget by (dx, dy).
void MiddleDrag(QWidget& widget, int dx, int dy, Qt::KeyboardModifiers modifiers) {
    QPointF from(widget.width() / 2.0, widget.height() / 2.0);
    QPointF to = from + QPointF(dx, dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, widget.mapToGlobal(from), Qt::MiddleButton,
                      Qt::MiddleButton, modifiers);
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::MiddleButton,
                     modifiers);
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget.mapToGlobal(to), Qt::MiddleButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &move);
    QApplication::sendEvent(&widget, &release);
}

TEST_F(MainWindowTest, ModelsOfVeryDifferentSizesFillTheViewAndTheWheelAndFrameModelFollow) {
    Open();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        C3dVector min, max;
    };
    for (const Case& c :
         {Case{"cube", {0, 0, 0}, {1, 1, 1}}, Case{"tower", {-150, -500, -100}, {150, 500, 100}}}) {
        QString path = folder.filePath(QString(c.name) + ".obj");
        std::ofstream(QFile::encodeName(path).toStdString()) << BoxObj(c.min, c.max);
        AnswerModals({PickFile(path), TypeName(c.name)});
        Action(ID_IMPORT_BODY_PARTS)->trigger();
        ASSERT_EQ(m_window->Frame().m_model.VertexCount(), 8) << c.name;

        const double framed = ShownRowShare(Grab());
        EXPECT_GT(framed, 0.4) << c.name;
        EXPECT_LT(framed, 0.95) << c.name;

        // Three notches towards the model bring it closer; "&Frame Model" puts it back.
        CGlView& view = m_window->View();
        TurnWheel(view, 1);
        TurnWheel(view, 2);
        const double zoomed = ShownRowShare(Grab());
        EXPECT_GT(zoomed, framed + 0.05) << c.name;
        EXPECT_LT(m_window->Frame().m_cameraDistance, 100.0);
        Action(ID_VIEW_FRAME_MODEL)->trigger();
        EXPECT_NEAR(ShownRowShare(Grab()), framed, 0.5 / view.height()) << c.name;
    }

    // The Home key frames the model too, after a middle-button orbit and a Shift pan.
    CGlView& view = m_window->View();
    const double framed = ShownRowShare(Grab());
    C3dScene& scene = *m_window->Frame().m_pScene;
    const C3dVector framedCamera = scene.GetCamera().GetPosition();
    MiddleDrag(view, 60, 0, Qt::NoModifier);
    C3dVector orbited = scene.GetCamera().GetPosition();
    EXPECT_GT((orbited - framedCamera).Length(), 100.0f);
    EXPECT_NEAR((orbited - C3dVector{0, 0, 0}).Length(), framedCamera.Length(), 1.0f);
    MiddleDrag(view, 0, 40, Qt::ShiftModifier);
    QPoint centre = PixelOf({0, 0, 0});
    EXPECT_NEAR(centre.y(), view.height() / 2 + 40, 1);
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_TRUE(VectorNear(scene.GetCamera().GetPosition(), framedCamera, 1e-2f));
    EXPECT_NEAR(ShownRowShare(Grab()), framed, 0.5 / view.height());
}

// The pull-down menu of the menu bar with this caption; none when there is none.
QMenu* MenuOf(CMainWindow& window, const QString& caption) {
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text() == caption) {
            return action->menu();
        }
    }
    return nullptr;
}

// Whether some pixel within two of the point is plainly of one primary colour, as the X axis is
// red and the selection cubes are green: its channel (QColor::red, green or blue) above 120 and
// 60 above both others.
bool PrimaryNear(const QImage& image, QPoint point, int (QColor::*channel)() const) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            QColor c = image.pixelColor(point + QPoint(dx, dy));
            int others = 0;
            for (auto other : {&QColor::red, &QColor::green, &QColor::blue}) {
                others = other == channel ? others : std::max(others, (c.*other)());
            }
            if ((c.*channel)() > 120 && (c.*channel)() > others + 60) {
                return true;
            }
        }
    }
    return false;
}
bool RedNear(const QImage& image, QPoint point) {
    return PrimaryNear(image, point, &QColor::red);
}
bool GreenNear(const QImage& image, QPoint point) {
    return PrimaryNear(image, point, &QColor::green);
}

TEST_F(MainWindowTest, CameraZoomStepsComeBackToNoZoomAndAxesDrawTheXAxisRed) {
    Open();
    QMenu* camera = MenuOf(*m_window, "&Camera");
    ASSERT_NE(camera, nullptr);
    QAction* zoomIn = Action(ID_CAMERA_ZOOM_IN);
    QAction* noZoom = Action(ID_CAMERA_NO_ZOOM);
    QAction* zoomOut = Action(ID_CAMERA_ZOOM_OUT);
    for (QAction* action : {zoomIn, noZoom, zoomOut}) {
        ASSERT_TRUE(camera->actions().contains(action)) << action->text().toStdString();
    }
    EXPECT_TRUE(noZoom->isChecked());
    for (int step = 0; step < 5; ++step) {
        zoomIn->trigger();
    }
    EXPECT_TRUE(zoomIn->isChecked());
    EXPECT_FALSE(noZoom->isChecked());
    for (int step = 0; step < 5; ++step) {
        zoomOut->trigger();
    }
    EXPECT_TRUE(noZoom->isChecked());
    EXPECT_FALSE(zoomIn->isChecked());
    EXPECT_FALSE(zoomOut->isChecked());
    EXPECT_EQ(m_window->Frame().m_cameraDistance, 100.0);

    QMenu* view = MenuOf(*m_window, "&View");
    ASSERT_NE(view, nullptr);
    QAction* axes = Action(ID_VIEW_AXES);
    ASSERT_TRUE(view->actions().contains(axes));
    EXPECT_FALSE(axes->isChecked());
    // The positive X axis runs from the middle of the view to its left edge, as the front camera
    // looks along -z.
    const QImage before = Grab();
    const QPoint onXAxis = PixelOf({12, 0, 0}) * before.devicePixelRatio();
    EXPECT_FALSE(RedNear(before, onXAxis));
    axes->trigger();
    EXPECT_TRUE(axes->isChecked());
    const QImage after = Grab();
    EXPECT_TRUE(RedNear(after, onXAxis));
    // Above and below it the background stays black.
    EXPECT_EQ(after.pixelColor(onXAxis + QPoint(0, 20)), QColor(Qt::black));
    EXPECT_EQ(after.pixelColor(onXAxis - QPoint(0, 20)), QColor(Qt::black));
}

TEST_F(MainWindowTest, AJointInsideTheModelShowsWhileSkeletonInFrontIsOn) {
    Open();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = folder.filePath("block.obj");
    std::ofstream(QFile::encodeName(path).toStdString()) << BoxObj({-20, -20, -20}, {20, 20, 20});
    AnswerModals({PickFile(path), TypeName("block")});
    Action(ID_IMPORT_BODY_PARTS)->trigger();
    ASSERT_NE(m_window->Frame().m_pModelShape, nullptr);
    // Nothing selected, so that no selection box stands in the picture.
    Action(ID_SELECT_NONE)->trigger();
    const QImage modelOnly = Grab();

    // The root joint stands at the origin, inside the block.
    RunNamed(ID_JOINTS_CREATE, "hip");
    ASSERT_NE(m_window->Frame().m_skeletonAnim.Skeleton().FindJoint("hip"), -1);
    Action(ID_SELECT_NONE)->trigger();
    EXPECT_TRUE(Action(ID_VIEW_SKELETON_IN_FRONT)->isChecked());
    const QImage inFront = Grab();
    Action(ID_VIEW_SKELETON_IN_FRONT)->trigger();
    EXPECT_FALSE(Action(ID_VIEW_SKELETON_IN_FRONT)->isChecked());
    const QImage hidden = Grab();

    // Around the joint's place the marker changes the picture only while it is in front.
    const QPoint joint = PixelOf({0, 0, 0}) * modelOnly.devicePixelRatio();
    int changedInFront = 0, changedHidden = 0;
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            QPoint at = joint + QPoint(dx, dy);
            changedInFront += inFront.pixel(at) != modelOnly.pixel(at) ? 1 : 0;
            changedHidden += hidden.pixel(at) != modelOnly.pixel(at) ? 1 : 0;
        }
    }
    EXPECT_GT(changedInFront, 20);
    EXPECT_EQ(changedHidden, 0);
}

TEST_F(MainWindowTest, FacesModeClickOnTheModelReportsTheFaceAndMarksItWithAGreenCube) {
    Open();
    m_window->resize(700, 640);
    CGlView& view = m_window->View();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.GetViewport().GetWidth() == view.width(); }, 5000));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = WriteSquare(folder);
    AnswerModals({PickFile(path), TypeName("square")});
    Action(ID_IMPORT_BODY_PARTS)->trigger();
    CMainFrame& frame = m_window->Frame();
    ASSERT_NE(frame.m_pModelShape, nullptr);

    // A root and two joints through the Skeleton menu; each new joint hangs below the selected
    // one, so only its name is asked.
    RunNamed(ID_JOINTS_CREATE, "hip");
    RunNamed(ID_JOINTS_CREATE, "knee");
    RunNamed(ID_JOINTS_CREATE, "ankle");
    CSkeleton& skeleton = frame.m_skeletonAnim.Skeleton();
    JointList used;
    ASSERT_EQ(skeleton.UsedJoints(&used), 3);
    for (const char* name : {"hip", "knee", "ankle"}) {
        ASSERT_NE(skeleton.FindJoint(name), -1) << name;
        EXPECT_NE(skeleton.Joint(skeleton.FindJoint(name)).m_pMarker, nullptr) << name;
    }
    EXPECT_EQ(StatusText(), "Selected: ankle");

    Action(ID_MODE_FACES)->trigger();
    EXPECT_TRUE(Action(ID_MODE_FACES)->isChecked());
    EXPECT_FALSE(Action(ID_MODE_OBJECT)->isChecked());
    // Closer than the normal distance, so that a half-unit cube covers a few pixels.
    frame.m_cameraDistance = 40.0;
    frame.SetCameraView(0);
    // The cube will stand on the centroid of the triangle (-20,-20) (20,20) (-20,20).
    const QPoint centroid = PixelOf({-20.0f / 3, 20.0f / 3, 0});
    EXPECT_FALSE(GreenNear(Grab(), centroid));

    // Inside that triangle, nearest its corner (-20, 20, 0).
    QTest::mouseClick(&view, Qt::LeftButton, {}, PixelOf({-10, 10, 0}));
    ASSERT_EQ(frame.m_pSelected, frame.m_pModelShape);
    QRegularExpression line(
        R"(^Selected: square \(face (\d+) @ -20\.0,20\.0,0\.0 near vert (\d+)\)$)");
    QRegularExpressionMatch match = line.match(StatusText());
    ASSERT_TRUE(match.hasMatch()) << StatusText().toStdString();
    EXPECT_EQ(match.captured(1).toInt(), frame.m_pickedFace);
    EXPECT_EQ(match.captured(2).toInt(), frame.m_nearVertex);
    C3dVector corner;
    ASSERT_TRUE(frame.m_displayModel.GetVertex(frame.m_nearVertex, corner));
    EXPECT_EQ(corner, (C3dVector{-20, 20, 0}));
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 1);

    QImage marked = Grab();
    EXPECT_TRUE(GreenNear(marked, centroid));
    // The model around the cube keeps its own grey.
    EXPECT_FALSE(GreenNear(marked, PixelOf({-10, 15, 0})));
}

// The step that answers the unsaved-work question with one of its three buttons.
std::function<bool(QWidget*)> AnswerSaveQuestion(QMessageBox::StandardButton press, bool* seen) {
    return [press, seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            return false;
        }
        *seen = box->text() == CMainFrame::UNSAVED_WORK_QUESTION &&
                box->standardButtons() ==
                    (QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box->button(press)->click();
        return true;
    };
}

// PickFile, noting first the filter the file dialog opened on.
std::function<bool(QWidget*)> PickFileNotingFilter(const QString& path, QString* filter) {
    return [path, filter, pick = PickFile(path)](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog != nullptr && filter->isEmpty()) {
            *filter = dialog->selectedNameFilter();
        }
        return pick(modal);
    };
}

// The step that checks the name question says its question inside the dialog, then types name.
std::function<bool(QWidget*)> TypeNameSeeingQuestion(const QString& name, bool* seen) {
    return [name, seen, type = TypeName(name)](QWidget* modal) {
        for (QLabel* label : modal->findChildren<QLabel*>()) {
            *seen = *seen ||
                    (label->isVisible() && label->text() == "Please enter a name for this mesh:");
        }
        return type(modal);
    };
}

TEST_F(MainWindowTest, ExitWithUnsavedWorkAsksSaveDiscardOrCancel) {
    Open();
    m_window->Frame().MarkModified();
    bool seen = false;
    AnswerModals({AnswerSaveQuestion(QMessageBox::Cancel, &seen)});
    Action(ID_APP_EXIT)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(m_window->isVisible());

    // The window manager's close button asks the same.
    seen = false;
    AnswerModals({AnswerSaveQuestion(QMessageBox::Cancel, &seen)});
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(m_window->isVisible());

    // Ctrl+Q is Exit; Discard lets the window close.
    seen = false;
    AnswerModals({AnswerSaveQuestion(QMessageBox::Discard, &seen)});
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(MainWindowTest, CtrlSSavesTheModelAndTheMenusShowTheShortcuts) {
    Open();
    EXPECT_EQ(Action(ID_FILE_SAVE)->text(), "&Save\tCtrl+S");
    EXPECT_EQ(Action(ID_FILE_SAVE)->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(Action(ID_FILE_SAVE_AS)->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(Action(ID_FILE_NEW)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(Action(ID_IMPORT_BODY_PARTS)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Action(ID_APP_EXIT)->shortcut(), QKeySequence("Ctrl+Q"));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = WriteSquare(folder);
    // Ctrl+O opens the model dialog on the types this build reads; the name question says
    // its question inside the dialog.
    QString filter;
    bool questionShown = false;
    AnswerModals(
        {PickFileNotingFilter(path, &filter), TypeNameSeeingQuestion("square", &questionShown)});
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(m_window->Frame().m_model.VertexCount(), 4);
    EXPECT_EQ(filter,
              "All supported files (*.3ds *.bvh *.fm *.md2 *.obj *.kvr *.scm *.u *.ums *.x)");
    EXPECT_TRUE(questionShown);

    // A model without a project path asks where to save it, on the types this build writes.
    QString saved = folder.filePath("saved.obj");
    filter.clear();
    AnswerModals({PickFileNotingFilter(saved, &filter)});
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(filter, "All supported files (*.3ds *.obj *.kvr *.scm)");
    ASSERT_TRUE(QFileInfo::exists(saved));
    std::string full = QFile::encodeName(QFileInfo(saved).absoluteFilePath()).toStdString();
    EXPECT_EQ(StatusText().toStdString(), "Saved: " + full);

    // Then Ctrl+S writes to that path again without asking.
    ASSERT_TRUE(QFile::remove(saved));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, AFileOpenedByTwoPathsIsOneRecentEntry) {
    Open();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = WriteSquare(folder);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // First by the short name a command line gives, then through the dialog by its full path.
    AnswerModals({TypeName("square")});
    EXPECT_TRUE(m_window->Frame().OpenDocumentFile("square.obj"));
    QDir::setCurrent(before);
    AnswerModals({PickFile(QFileInfo(path).absoluteFilePath()), TypeName("square")});
    Action(ID_IMPORT_BODY_PARTS)->trigger();
    ASSERT_EQ(m_window->Frame().m_model.VertexCount(), 4);

    QMenu* file = m_window->menuBar()->actions().front()->menu();
    emit file->aboutToShow();
    EXPECT_TRUE(Action(ID_FILE_MRU_FILE1)->isVisible());
    EXPECT_TRUE(Action(ID_FILE_MRU_FILE1)->text().endsWith("/square.obj"));
    EXPECT_FALSE(Action(ID_FILE_MRU_FILE1 + 1)->isVisible());
    EXPECT_EQ(m_window->Frame().m_recentFiles.Paths().size(), 1u);
}

// Four frames of the 40 by 40 square of WriteSquare, slid 10 to the right in each frame.
void BuildSlidingSquare(CAnimation& animation) {
    ASSERT_TRUE(animation.AllocVertexFrames(4, 4));
    animation.SetKind(ANIMATION_KIND_VERTEX);
    animation.SetFrameRate(15.0f);
    animation.SetPath("/anims/slide.obj");
    const std::uint8_t corners[4][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    for (int f = 0; f < 4; ++f) {
        VertexFrame* frame = animation.GetVertexFrame(f);
        frame->m_scale = {1, 1, 1};
        frame->m_translate = {-20.0f + 10.0f * f, -20, 0};
        for (int v = 0; v < 4; ++v) {
            frame->m_vertices[v] = PackedVertex{corners[v][0], corners[v][1], 0, 0};
        }
    }
}

class PlaybackWindowTest : public MainWindowTest {
protected:
    // The square as body parts, the sliding square as the current animation.
    void OpenWithAnimation() {
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(m_folder.isValid());
        AnswerModals({TypeName("square")});
        ASSERT_TRUE(m_window->Frame().OpenDocumentFile(WriteSquare(m_folder).toStdString()));
        ASSERT_NO_FATAL_FAILURE(BuildSlidingSquare(m_window->Frame().m_animation));
        // As after the command that would have brought the animation in.
        m_window->Actions().UpdateStates();
        m_window->FrameSlider().Refresh();
    }
    // Whether the view shows the model at world x (on the square's middle line).
    bool ShowsModelAt(float x) {
        QImage shown = Grab();
        QColor pixel = shown.pixelColor(PixelOf({x, 0, 0}));
        return pixel.red() + pixel.green() + pixel.blue() > 30;
    }
    bool WaitFor(const std::function<bool()>& done, const char* what) {
        bool reached = QTest::qWaitFor(done, 5000);
        if (!reached) {
            ADD_FAILURE() << "timed out waiting until " << what;
        }
        return reached;
    }

    QTemporaryDir m_folder;
};

TEST_F(PlaybackWindowTest, FourFramesForwardWithoutLoopStopAndShowTheModelAtRest) {
    ASSERT_NO_FATAL_FAILURE(OpenWithAnimation());
    CMainFrame& frame = m_window->Frame();
    ASSERT_TRUE(Action(ID_PLAY_FORWARD)->isEnabled());
    Action(ID_ANIM_LOOP)->trigger();
    ASSERT_FALSE(frame.m_loop);
    EXPECT_FALSE(Action(ID_ANIM_LOOP)->isChecked());
    Action(ID_PLAY_FORWARD)->trigger();
    EXPECT_TRUE(Action(ID_PLAY_FORWARD)->isChecked());
    EXPECT_TRUE(Action(ID_PLAY_STOP)->isEnabled());

    // The timer shows the frames one by one on the posed shape, the slider following.
    std::vector<int> shown;
    bool sliderFollowed = true;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (frame.m_pPosedShape != nullptr &&
                (shown.empty() || shown.back() != frame.m_shownFrame)) {
                shown.push_back(frame.m_shownFrame);
                sliderFollowed =
                    sliderFollowed && m_window->FrameSlider().value() == frame.m_shownFrame;
            }
            return !frame.m_playing;
        },
        "playback stops"));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(sliderFollowed);
    EXPECT_EQ(frame.m_pPosedShape, nullptr);
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_FALSE(Action(ID_PLAY_FORWARD)->isChecked());
    EXPECT_FALSE(Action(ID_PLAY_STOP)->isEnabled());
    EXPECT_EQ(m_window->FrameSlider().value(), 0);
    // At rest the square covers the middle again and not the place frame 3 slid it to.
    EXPECT_TRUE(ShowsModelAt(-10.0f));
    EXPECT_FALSE(ShowsModelAt(40.0f));
}

TEST_F(PlaybackWindowTest, NextOnAStoppedAnimationShowsFrameZeroThenOne) {
    ASSERT_NO_FATAL_FAILURE(OpenWithAnimation());
    CMainFrame& frame = m_window->Frame();
    Action(ID_PLAY_NEXT)->trigger();
    ASSERT_TRUE(WaitFor([&] { return frame.m_shownFrame == 0; }, "frame 0 shows"));
    EXPECT_TRUE(Action(ID_PLAY_NEXT)->isChecked());
    EXPECT_TRUE(ShowsModelAt(-10.0f));
    Action(ID_PLAY_NEXT)->trigger();
    ASSERT_TRUE(WaitFor([&] { return frame.m_shownFrame == 1; }, "frame 1 shows"));
    // Frame 1 slid the square 10 to the right, and it stays there between ticks.
    QTest::qWait(5 * CMainWindow::PLAYBACK_INTERVAL_MS);
    EXPECT_EQ(frame.m_shownFrame, 1);
    EXPECT_EQ(m_window->FrameSlider().value(), 1);
    EXPECT_FALSE(ShowsModelAt(-15.0f));
    EXPECT_TRUE(ShowsModelAt(25.0f));
}

TEST_F(PlaybackWindowTest, DraggingTheFrameSliderHoldsPlaybackOnTheFrameDragged) {
    ASSERT_NO_FATAL_FAILURE(OpenWithAnimation());
    CMainFrame& frame = m_window->Frame();
    CFrameSlider& slider = m_window->FrameSlider();
    ASSERT_TRUE(slider.isEnabled());
    EXPECT_EQ(slider.maximum(), 3);
    Action(ID_PLAY_FORWARD)->trigger();
    ASSERT_TRUE(WaitFor([&] { return frame.m_shownFrame >= 0; }, "playback shows a frame"));
    // A drag moves the slider's position, which with tracking on sets its value.
    slider.setSliderPosition(2);
    EXPECT_EQ(frame.m_shownFrame, 2);
    EXPECT_FALSE(Action(ID_PLAY_FORWARD)->isChecked());
    QTest::qWait(5 * CMainWindow::PLAYBACK_INTERVAL_MS);
    EXPECT_EQ(frame.m_shownFrame, 2);
    EXPECT_EQ(slider.value(), 2);
    EXPECT_FALSE(ShowsModelAt(-10.0f));
    EXPECT_TRUE(ShowsModelAt(35.0f));
    // "&New" empties the animation, and the slider waits for the next one.
    Action(ID_FILE_NEW)->trigger();
    EXPECT_FALSE(slider.isEnabled());
}

TEST(ApplicationTest, TheFileToOpenIsTheFirstArgument) {
    struct Case {
        std::vector<const char*> args;
        std::string file;
    };
    for (const Case& c :
         {Case{{"quorvane"}, ""}, Case{{"quorvane", "walk.obj"}, "walk.obj"},
          Case{{"quorvane", "a.obj", "b.obj"}, "a.obj"},
          Case{{"quorvane", "--", "-odd.obj"}, "-odd.obj"}, Case{{"quorvane", "--"}, ""}}) {
        std::vector<char*> argv;
        for (const char* arg : c.args) {
            argv.push_back(const_cast<char*>(arg));
        }
        EXPECT_EQ(CApplication::FileArgument(static_cast<int>(argv.size()), argv.data()), c.file)
            << c.args.size();
    }
}

// What the update rules of a command give in the two working sets the walk visits: the empty one
// of a new window, and the square with its four-frame animation loaded and stopped. A command not
// listed is enabled in both and never checked.
struct UpdateRuleCase {
    CommandId number;
    bool enabledEmpty, enabledLoaded;
    bool checkedEmpty, checkedLoaded;
};

const UpdateRuleCase kUpdateRuleCases[] = {
    // Never enabled: no behaviour, or nothing to undo yet.
    {ID_EDIT_UNDO, false, false, false, false},
    {ID_EDIT_CUT, false, false, false, false},
    {ID_EDIT_COPY, false, false, false, false},
    {ID_EDIT_PASTE, false, false, false, false},
    {ID_GROUPS_IMPORT, false, false, false, false},
    {ID_GROUPS_EXPORT, false, false, false, false},
    {ID_MODEL_MAKE_BODY_PARTS, false, false, false, false},
    {ID_PLAY_RECORD, false, false, false, false},
    {ID_NEXT_PANE, false, false, false, false},
    {ID_PREV_PANE, false, false, false, false},
    // The first recent entry once the square was opened; the others stay empty.
    {ID_FILE_MRU_FILE1, false, true, false, false},
    {ID_FILE_MRU_FILE1 + 1, false, false, false, false},
    {ID_FILE_MRU_FILE1 + 2, false, false, false, false},
    {ID_FILE_MRU_FILE1 + 3, false, false, false, false},
    // Switches that start on.
    {ID_VIEW_TOOLBAR, true, true, true, true},
    {ID_VIEW_STATUS_BAR, true, true, true, true},
    {ID_VIEW_HIT_POINT, true, true, true, true},
    {ID_VIEW_SELECTION, true, true, true, true},
    {ID_VIEW_SKELETON_IN_FRONT, true, true, true, true},
    {ID_MODEL_SOLID, true, true, true, true},
    {ID_MODEL_VARIABLE_LOD, true, true, true, true},
    {ID_MODE_OBJECT, true, true, true, true},
    {ID_CAMERA_FRONT, true, true, true, true},
    {ID_CAMERA_NO_ZOOM, true, true, true, true},
    // Rules on the model, the skeleton (none in either set) and the edit mode (Object).
    {ID_MODEL_VISIBLE, false, true, true, true},
    {ID_SKELETON_VISIBLE, false, false, true, true},
    {ID_MODEL_MAKE_VERTEX_GROUPS, false, false, false, false},
    {ID_GROUPS_PROPERTIES, false, false, false, false},
    // Playback: enabled once the animation has frames; stopped, none is checked but Loop.
    {ID_ANIM_LOOP, false, true, true, true},
    {ID_PLAY_REWIND, false, true, false, false},
    {ID_PLAY_REVERSE, false, true, false, false},
    {ID_PLAY_BACK, false, true, false, false},
    {ID_PLAY_STOP, false, false, false, false},
    {ID_PLAY_NEXT, false, true, false, false},
    {ID_PLAY_FORWARD, false, true, false, false},
    {ID_PLAY_FAST_FORWARD, false, true, false, false},
    {ID_ANIM_QUICK_PICK, false, true, false, false},
};

// Walks the whole command table through the window as the user meets it: every row's menu item
// sits in its menu with its caption and shortcuts, its prompt shows while it is highlighted, and
// its enable and check state is what the rules give in the working set shown.
class CommandWalkTest : public PlaybackWindowTest {
protected:
    static const UpdateRuleCase* RuleCase(CommandId number) {
        for (const UpdateRuleCase& rule : kUpdateRuleCases) {
            if (rule.number == number) {
                return &rule;
            }
        }
        return nullptr;
    }

    // The menu reached by a command's menu path ("&File/&Import"), as built in the menu bar.
    QMenu* MenuAt(const std::string& path) {
        QList<QAction*> level = m_window->menuBar()->actions();
        QMenu* menu = nullptr;
        for (const QString& name : QString::fromStdString(path).split('/')) {
            auto found = std::find_if(level.begin(), level.end(), [&](QAction* action) {
                return action->menu() != nullptr && action->text() == name;
            });
            if (found == level.end()) {
                return nullptr;
            }
            menu = (*found)->menu();
            level = menu->actions();
        }
        return menu;
    }

    // The shortcuts a command's accelerator keys give, as Qt spells them (it reads Shift+Tab as
    // the Backtab key).
    static QStringList ExpectedShortcuts(const CCommand& command) {
        QStringList keys;
        for (const std::string& key : command.accelerators) {
            keys << (key == "Shift+Tab" ? QString("Shift+Backtab")
                                        : QKeySequence::fromString(QString::fromStdString(key),
                                                                   QKeySequence::PortableText)
                                              .toString(QKeySequence::PortableText));
        }
        return keys;
    }

    static QStringList Shortcuts(const QAction& action) {
        QStringList keys;
        for (const QKeySequence& key : action.shortcuts()) {
            keys << key.toString(QKeySequence::PortableText);
        }
        return keys;
    }

    void ExpectItem(const CommandRow& row, const CCommand& command, bool loaded) {
        QAction* action = Action(row.number);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(Shortcuts(*action), ExpectedShortcuts(command));
        const std::string caption = row.caption;
        const std::size_t tab = caption.find('\t');
        if (tab != std::string::npos) {
            EXPECT_TRUE(command.accelerators.end() != std::find(command.accelerators.begin(),
                                                                command.accelerators.end(),
                                                                caption.substr(tab + 1)));
        }
        if (command.menuPath.empty()) {
            return; // the pane keys sit in no menu
        }
        QMenu* menu = MenuAt(command.menuPath);
        ASSERT_NE(menu, nullptr) << command.menuPath;
        EXPECT_TRUE(menu->actions().contains(action));
        // The recent-file list writes its own captions, and hides its empty entries.
        const bool recent =
            row.number >= ID_FILE_MRU_FILE1 && row.number < ID_FILE_MRU_FILE1 + RECENT_FILE_COUNT;
        if (!recent || (!loaded && row.number == ID_FILE_MRU_FILE1)) {
            EXPECT_EQ(action->text().toStdString(), caption);
        }
        const UpdateRuleCase* rule = RuleCase(row.number);
        const bool enabled = rule == nullptr || (loaded ? rule->enabledLoaded : rule->enabledEmpty);
        const bool checked = rule != nullptr && (loaded ? rule->checkedLoaded : rule->checkedEmpty);
        EXPECT_EQ(action->isEnabled(), enabled);
        EXPECT_EQ(action->isChecked(), checked);
    }

    // Opens menu as the user does (its update rules run), moves the pointer onto each item of
    // its own, disabled ones too, and expects the item's prompt on the status line, or the
    // program's own text for an item without one.
    void HoverItems(QMenu& menu, const QString& ownText) {
        // A menu takes no pointer move near where the pointer was when it opened as a choice,
        // so the pointer waits in a far corner of the view, where no menu reaches.
        CGlView& view = m_window->View();
        QTest::mouseMove(&view, QPoint(view.width() - 2, view.height() - 2));
        menu.popup(m_window->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || action->menu() != nullptr || !action->isVisible()) {
                continue;
            }
            const CCommand& command =
                *m_window->Frame().m_commands.Find(static_cast<CommandId>(action->data().toInt()));
            SCOPED_TRACE(command.caption);
            QTest::mouseMove(&menu, menu.actionGeometry(action).center());
            const std::string status = command.StatusText();
            EXPECT_TRUE(StatusBecomes(status.empty() ? ownText : QString::fromStdString(status)));
        }
        menu.hide();
    }

    void HoverAllMenus(const QString& ownText) {
        std::vector<QMenu*> menus;
        for (QAction* top : m_window->menuBar()->actions()) {
            menus.push_back(top->menu());
        }
        for (std::size_t i = 0; i < menus.size(); ++i) {
            for (QAction* action : menus[i]->actions()) {
                if (action->menu() != nullptr) {
                    menus.push_back(action->menu());
                }
            }
            ASSERT_NO_FATAL_FAILURE(HoverItems(*menus[i], ownText));
        }
    }

    void Walk(bool loaded) {
        const QString ownText = "the program's own text";
        m_window->Frame().ShowStatus("%s", ownText.toStdString().c_str());
        ASSERT_NO_FATAL_FAILURE(HoverAllMenus(ownText));
        m_window->Actions().UpdateStates();
        for (const CommandRow& row : CommandRows()) {
            SCOPED_TRACE(row.caption);
            ExpectItem(row, *m_window->Frame().m_commands.Find(row.number), loaded);
        }
    }
};

TEST_F(CommandWalkTest, EveryCommandInAnEmptyWorkingSet) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Walk(false);
}

TEST_F(CommandWalkTest, EveryCommandWithAModelAndAnAnimationLoaded) {
    ASSERT_NO_FATAL_FAILURE(OpenWithAnimation());
    Walk(true);
}

// The tool bar holds the rows' buttons in order with their separators; each button has its
// command's tool tip and shows its prompt while the pointer is over it.
TEST_F(CommandWalkTest, ToolBarFollowsItsRows) {
    ASSERT_NO_FATAL_FAILURE(OpenWithAnimation());
    std::vector<CommandId> shown;
    for (QAction* action : m_window->ToolBar().actions()) {
        if (action->isSeparator()) {
            shown.push_back(0);
        } else if (action->data().isValid()) {
            shown.push_back(static_cast<CommandId>(action->data().toInt()));
        }
    }
    std::vector<CommandId> rows;
    for (const ToolBarRow& row : ToolBarRows()) {
        rows.push_back(row.number);
    }
    EXPECT_EQ(shown, rows);
    for (const ToolBarRow& row : ToolBarRows()) {
        if (row.number == 0 || !Action(row.number)->isEnabled()) {
            continue;
        }
        const CCommand& command = *m_window->Frame().m_commands.Find(row.number);
        SCOPED_TRACE(command.caption);
        QWidget* button = m_window->ToolBar().widgetForAction(Action(row.number));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip().toStdString(), command.ToolTip());
        QTest::mouseMove(button, QPoint(button->width() / 2, button->height() / 2));
        EXPECT_TRUE(StatusBecomes(QString::fromStdString(command.StatusText())));
    }
}

} // namespace

// The view holds the window's focus from the start, so keys reach the controller without a click
// first, even where nothing activates the window (no window manager, a dialog before it).
TEST_F(MainWindowTest, TheViewHoldsTheKeyboardFocusOfANewWindow) {
    Open();
    EXPECT_EQ(m_window->focusWidget(), &m_window->View());
}

TEST_F(MainWindowTest, AGameKeyHeldInTheViewMovesTheSelectedBodyPartUntilReleased) {
    Open();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = folder.filePath("box.obj");
    std::ofstream(QFile::encodeName(path).toStdString()) << BoxObj({-1, -1, -1}, {1, 1, 1});
    AnswerModals({PickFile(path), TypeName("box")});
    Action(ID_IMPORT_BODY_PARTS)->trigger();
    CMainFrame& frame = m_window->Frame();
    ASSERT_NE(frame.m_pSelected, nullptr);

    // The dialog opens on Keyboard, which is the game-style keyboard.
    AnswerModals({[](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr || qobject_cast<QFileDialog*>(modal) != nullptr) {
            return false;
        }
        dialog->accept();
        return true;
    }});
    Action(ID_CONTROL_DEVICE)->trigger();
    ASSERT_TRUE(StatusBecomes("Control is now via: Game-style keyboard controler"));

    C3dFrame& part = *frame.m_pSelected;
    const C3dVector start = part.GetPosition(frame.m_pScene.get());
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyPress(&m_window->View(), Qt::Key_Right);
    // Seen from the front, the device's +x is the scene's -x.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return part.GetPosition(frame.m_pScene.get()).x < start.x - 0.1f; }, 5000));
    QTest::keyRelease(&m_window->View(), Qt::Key_Right);
    QTest::qWait(50);
    const C3dVector stopped = part.GetPosition(frame.m_pScene.get());
    QTest::qWait(100);
    EXPECT_TRUE(VectorNear(part.GetPosition(frame.m_pScene.get()), stopped, 0.0f));
    EXPECT_FLOAT_EQ(stopped.y, start.y);
    EXPECT_FLOAT_EQ(stopped.z, start.z);
}
