// Every question asked through the real prompter: the dialog opens, a user fills it from a
// timer (the dialog is modal, so the test waits inside it), and the answer is read back.
#include "app/dialogs/CNameChoosers.h"
#include "formats/CModelDispatch.h"
#include "gui/CQtPrompter.h"
#include "gui/dialogs/CAboutDlg.h"
#include "gui/dialogs/CImagePreview.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Names = std::vector<std::string>;
using Action = std::function<void(QWidget*)>;

// The time, in milliseconds, that a step waits for its dialog. The fixture's watchdog takes three
// times as long, so a step that finds no dialog reports that first.
constexpr int WAIT_MS = 10000;

// The timers of steps still waiting for their dialog; a test's end removes them, so that a step
// that never ran cannot act on a later test's dialog.
QObject* PendingSteps() {
    // The steps' timers are children of this object, which is how TearDown finds them. Being
    // static, it lives on from one test to the next.
    static QObject pending;
    return &pending;
}

// Runs action on the first shown modal window other than previous, from the event loop of
// whatever modal window is running then. Returns the step's timer, gone once it has run.
QPointer<QTimer> WhenModal(Action action, QWidget* previous = nullptr) {
    // The step must be set up before the call that opens the dialog, because that call does not
    // return until the dialog is closed. The timer then fires in the dialog's own event loop.
    // Actions may capture the test's locals by reference as long as those outlive that call.
    auto* timer = new QTimer(PendingSteps());
    // The time runs from here and not from the opening of the dialog. The pointer is shared
    // because the lambda takes its captures by value.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog that opens a message box remains the active modal window until the box is
        // shown. Leaving out the previous window keeps a step meant for the box from acting on the
        // dialog behind it.
        bool ready = modal != nullptr && modal != previous && modal->isVisible();
        if (!ready && clock->elapsed() < WAIT_MS) {
            return;
        }
        // The timer stops before the action runs, because the action may open a further modal
        // window whose event loop would otherwise fire this timer again and repeat the action. It
        // is deleted later and not at once, since this code is running from its own signal.
        timer->stop();
        timer->deleteLater();
        if (!ready) {
            ADD_FAILURE() << "no dialog appeared";
            return;
        }
        action(modal);
    });
    timer->start(10);
    return timer;
}

// Finds a control by its object name; many of them are numbers, such as "1040". A missing control
// is reported here but still returned as null, so a caller that uses the result directly must
// check it.
template <class T>
T* Find(QWidget* dialog, const char* name) {
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << "control " << name;
    return control;
}

// A real mouse click, so a disabled button does not react to it, as it would not for a user. If
// the button is missing, Find has already reported it and nothing is clicked.
void Click(QWidget* dialog, const char* name) {
    if (auto* button = Find<QAbstractButton>(dialog, name)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Replaces the field's text the way a user does: select everything, then type.
void Type(QLineEdit* edit, const QString& text) {
    if (edit == nullptr) {
        return;
    }
    edit->setFocus();
    // With everything selected the first typed character replaces the old text. An empty text has
    // no first character, so the Delete key removes the selection instead.
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    for (QChar c : text) {
        // QTest's own typing knows ASCII keys only; Latin-1 letters have key codes of their own.
        auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        // The key code comes from the capital letter but the text sent is the character itself:
        // 'a' goes out as the key A with the text "a". The field therefore receives small letters
        // as they are, without any Shift.
        QTest::sendKeyEvent(QTest::Click, edit, key, QString(c), Qt::NoModifier);
    }
}

std::string Std(const QString& text) {
    return text.toStdString();
}

// Runs step, which must raise a message box that check accepts; the box is answered, and the
// dialog behind it must still be open afterwards.
void ExpectMessageDuring(QWidget* dialog, const std::function<void(QMessageBox*)>& check,
                         const std::function<void()>& step) {
    // The answer has to be waiting before the step runs, because the step does not return until
    // the box is closed. The dialog is passed as the previous window so that the answer goes to
    // the box in front of it.
    bool seen = false;
    QPointer<QTimer> answer = WhenModal(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            EXPECT_NE(box, nullptr);
            if (box != nullptr) {
                seen = true;
                check(box);
            }
            // The window is closed even if it is not a message box; otherwise the step would stay
            // inside it and the test could not go on.
            modal->close();
        },
        dialog);
    step();
    // If no box came, the timer is still running and its action refers to locals of this function,
    // so it must go before the return. If the answer did run, the pointer is either null by now or
    // names a stopped timer, and both can be deleted.
    delete answer.data();
    EXPECT_TRUE(seen) << "no message box";
    EXPECT_TRUE(dialog->isVisible()) << "the dialog closed";
}

// The program's own message box with this text.
std::function<void(QMessageBox*)> ProgramMessage(const QString& text) {
    // The text is captured by value because the check runs after this function has returned.
    return [text](QMessageBox* box) {
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvane"));
    };
}

// The position is given as fractions from 0 to 1 of the widget's picture, so a test needs no
// knowledge of its size. Scaling by the size less one keeps 1.0 on the last pixel: in a picture
// 128 wide, 0.5 gives 63.
QRgb PixelAt(QWidget* widget, double fx, double fy) {
    QImage shot = widget->grab().toImage();
    return shot.pixel(static_cast<int>(fx * (shot.width() - 1)),
                      static_cast<int>(fy * (shot.height() - 1)));
}

// The fixture gives each test the real prompter, a watchdog against a dialog that stays open, and
// a cleanup of the steps that are left. A test sets up its step with WhenModal, calls the prompter
// and then checks what the step noted down.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // A test whose dialog is never closed would hang the run: close whatever is still
        // open long after any step should have finished.
        m_watchdog.setInterval(3 * WAIT_MS);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "a dialog was left open";
            // Modal windows can be stacked, a message box over a dialog, so the loop goes on until
            // none is left.
            while (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                // A window may refuse to close. Rejecting a dialog ends its event loop even then,
                // so that the prompter's call returns.
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    dialog->reject();
                }
            }
        });
        m_watchdog.start();
    }
    void TearDown() override {
        m_watchdog.stop();
        // The list is a copy of the children, so deleting a timer does not disturb the loop.
        for (QTimer* step : PendingSteps()->findChildren<QTimer*>()) {
            // Steps that ran have stopped their timers and wait only for deletion.
            if (step->isActive()) {
                // An active timer is still waiting for its dialog. The test passed no modal window
                // that the step could use, and whatever the step was to check was not checked.
                ADD_FAILURE() << "a dialog step never ran";
            }
            delete step;
        }
    }

    CQtPrompter m_prompter;
    QTimer m_watchdog;
};

// One way of filling the chooser and the answer it must give. The button is given by object name,
// "1" for OK and "2" for Cancel. An index of -1 means that the answer is not an entry of the list.
struct ChooserCase {
    const char* label;
    std::function<void(QComboBox*)> fill;
    const char* button; // none: the filling closes the dialog
    int code;
    int index;
    std::string text;
};

// Typed text that matches an entry except for its case gives that entry's index and its spelling:
// "WALK" answers 1 and "walk". Text without a match is accepted all the same, with index -1 and
// the text as typed. A cancel drops what was typed.
TEST_F(Dialogs, NameChooserMatchesTypedTextIgnoringCase) {
    const std::vector<ChooserCase> cases = {
        {"capitals select the small-letter entry",
         [](QComboBox* combo) { Type(combo->lineEdit(), "WALK"); }, "1", PROMPT_OK, 1, "walk"},
        {"an entry picked from the list", [](QComboBox* combo) { combo->setCurrentIndex(2); }, "1",
         PROMPT_OK, 2, "run"},
        {"the initial entry untouched", [](QComboBox*) {}, "1", PROMPT_OK, 0, "idle"},
        {"a name not listed", [](QComboBox* combo) { Type(combo->lineEdit(), "jump"); }, "1",
         PROMPT_OK, -1, "jump"},
        {"cancel", [](QComboBox* combo) { Type(combo->lineEdit(), "WALK"); }, "2", PROMPT_CANCEL,
         -1, ""},
        {"Enter closes like OK",
         [](QComboBox* combo) {
             Type(combo->lineEdit(), "RUN");
             QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
         },
         nullptr, PROMPT_OK, 2, "run"},
    };
    for (const ChooserCase& c : cases) {
        NameListRequest request;
        request.caption = "Select a vertex group:";
        request.names = {"idle", "walk", "run"};
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a vertex group:"));
            auto* combo = Find<QComboBox>(dialog, "1040");
            if (combo != nullptr) {
                EXPECT_EQ(combo->count(), 3);
                EXPECT_EQ(combo->itemText(1), QStringLiteral("walk"));
                EXPECT_EQ(combo->currentText(), QStringLiteral("idle"));
                c.fill(combo);
            }
            // The Enter row has closed the dialog by now, so it has no button to click.
            if (c.button != nullptr) {
                Click(dialog, c.button);
            }
        });
        NameListAnswer answer = m_prompter.ChooseName(request);
        EXPECT_EQ(answer.code, c.code) << c.label;
        EXPECT_EQ(answer.index, c.index) << c.label;
        EXPECT_EQ(answer.text, c.text) << c.label;
    }
}

// The limit holds for typing alone. The entry of 40 letters is shown whole when the dialog opens,
// but 40 typed letters stop at 32.
TEST_F(Dialogs, NameChooserLimitsTypingButShowsLongEntriesWhole) {
    NameListRequest request;
    request.names = {"short", std::string(40, 'x')};
    request.initial = 1;
    // The request has no caption of its own here; the title checked below comes from this call.
    CNameChoosers::Apply(NameChooser::Bone, request);
    QString shownAtOpening;
    QString typed;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Type or select name of bone:"));
        if (auto* combo = Find<QComboBox>(dialog, "1040")) {
            shownAtOpening = combo->currentText();
            Type(combo->lineEdit(), QString(40, QLatin1Char('y')));
            typed = combo->currentText();
            // The typed capitals find the entry "short" at index 0, so the answer no longer has
            // anything to do with the initial entry 1.
            Type(combo->lineEdit(), QStringLiteral("SHORT"));
        }
        Click(dialog, "1");
    });
    NameListAnswer answer = m_prompter.ChooseName(request);
    EXPECT_EQ(shownAtOpening, QString(40, QLatin1Char('x')));
    EXPECT_EQ(typed, QString(32, QLatin1Char('y')));
    EXPECT_EQ(answer.index, 0);
    EXPECT_EQ(answer.text, "short");
}

// The chooser does not show a new preview by itself. Its preview button closes it with
// PROMPT_PREVIEW and the chosen index, and the caller opens it again with the image filled in. The
// test plays the caller for one such round.
TEST_F(Dialogs, ImageChooserPreviewLoop) {
    ImageListRequest request;
    request.names = {"brick", "grass"};
    QRgb sun = 0, corner = 0, buttonFace = 0;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Type or select name of item to load:"));
        if (auto* area = Find<CImagePreview>(dialog, "1007")) {
            // Bitmap 148: its sun near the upper right, its border in the dialog's face colour.
            sun = PixelAt(area, 44.0 / 64, 17.0 / 64);
            // Half a pixel in from the corner on a grid of 64, so the point falls on the border of
            // the bitmap at whatever size the area is drawn.
            corner = PixelAt(area, 0.5 / 64, 0.5 / 64);
            buttonFace = area->palette().color(QPalette::Button).rgb();
        }
        Type(Find<QComboBox>(dialog, "1040")->lineEdit(), "GRASS");
        Click(dialog, "1002");
    });
    NameListAnswer first = m_prompter.ChooseImage(request);
    EXPECT_EQ(first.code, PROMPT_PREVIEW);
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(qRed(sun), 255);
    EXPECT_EQ(qGreen(sun), 214);
    EXPECT_EQ(qBlue(sun), 64);
    // The mask leaves the alpha bits out of the comparison, so that the colours alone count.
    EXPECT_EQ(corner & RGB_MASK, buttonFace & RGB_MASK);

    // The caller shows the previewed image and the same choice when it opens the chooser again.
    request.initial = first.index;
    // Two pixels in one row, three bytes each: red on the left and blue on the right. The samples
    // at 0.1 and 0.9 of the width fall well inside each half, away from the seam between them.
    request.preview = PreviewImage{2, 1, {255, 0, 0, 0, 0, 255}};
    QRgb left = 0, right = 0;
    QString shown;
    WhenModal([&](QWidget* dialog) {
        if (auto* area = Find<CImagePreview>(dialog, "1007")) {
            left = PixelAt(area, 0.1, 0.5);
            right = PixelAt(area, 0.9, 0.5);
        }
        shown = Find<QComboBox>(dialog, "1040")->currentText();
        Click(dialog, "1");
    });
    NameListAnswer second = m_prompter.ChooseImage(request);
    EXPECT_EQ(shown, QStringLiteral("grass"));
    EXPECT_EQ(left & RGB_MASK, qRgb(255, 0, 0) & RGB_MASK);
    EXPECT_EQ(right & RGB_MASK, qRgb(0, 0, 255) & RGB_MASK);
    EXPECT_EQ(second.code, PROMPT_OK);
    EXPECT_EQ(second.index, 1);
    EXPECT_EQ(second.text, "grass");
}

// The area is painted without being shown, since grabbing a widget renders it. Before an image is
// set a new button colour shows at once; after that the image covers the area and a further change
// of the palette has no effect on it.
TEST_F(Dialogs, ImagePreviewFollowsThePaletteUntilAnImageArrives) {
    CImagePreview area;
    QPalette colours = area.palette();
    colours.setColor(QPalette::Button, QColor(10, 200, 30));
    area.setPalette(colours);
    EXPECT_EQ(PixelAt(&area, 0, 0) & RGB_MASK, qRgb(10, 200, 30) & RGB_MASK);
    area.SetImage(PreviewImage{1, 1, {9, 8, 7}});
    colours.setColor(QPalette::Button, QColor(250, 0, 250));
    area.setPalette(colours);
    EXPECT_EQ(PixelAt(&area, 0, 0) & RGB_MASK, qRgb(9, 8, 7) & RGB_MASK);
}

TEST_F(Dialogs, ImagePreviewWithBadImageShowsTheFaceColour) {
    CImagePreview area;
    // An image of 4 by 4 needs 48 bytes at three a pixel, and this one brings 3. It must be
    // dropped as a whole, which leaves a null picture and the plain face colour.
    area.SetImage(PreviewImage{4, 4, {1, 2, 3}});
    area.show();
    EXPECT_TRUE(area.Picture().isNull());
    EXPECT_EQ(PixelAt(&area, 0.5, 0.5) & RGB_MASK,
              area.palette().color(QPalette::Button).rgb() & RGB_MASK);
}

// Selects the item at path (texts from the root down) as a user does: open the parents,
// click the item.
void SelectTreeItem(QTreeWidget* tree, const std::vector<QString>& path) {
    // The item found in each round becomes the parent for the next; null stands for the top level,
    // which the tree reads through other calls than an item's children.
    QTreeWidgetItem* item = nullptr;
    for (const QString& text : path) {
        QTreeWidgetItem* next = nullptr;
        int count = item != nullptr ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && next == nullptr; ++i) {
            QTreeWidgetItem* child = item != nullptr ? item->child(i) : tree->topLevelItem(i);
            if (child->text(0) == text) {
                next = child;
            }
        }
        // The assertion leaves this function, not the test. The tree then keeps the selection it
        // had and the checks on the answer still run.
        ASSERT_NE(next, nullptr) << Std(text);
        if (item != nullptr) {
            // An item below a closed parent has no visible rectangle, so each parent is opened
            // before its child can be clicked.
            item->setExpanded(true);
        }
        item = next;
    }
    if (item != nullptr) {
        // The rectangle is in the viewport's coordinates, so the item is scrolled into view first
        // and the click is sent to the viewport and not to the tree.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }
}

// For a frame, data is its position in names: "run_001" is 2. Other answers are negative: -1 for
// the root or for no selection, and -3 for the second group in both lists used here.
struct FrameCase {
    const char* label;
    Names names;
    std::vector<QString> path; // empty: select nothing
    int groups;
    int data;
    std::string text;
};

// A frame's group is its name without the digits at the end, so "walk_001" and "walk_002" share
// "walk_". The root and an empty selection both answer -1 and differ in the text alone. OK is
// accepted even when nothing is selected.
TEST_F(Dialogs, FrameChooserAnswersTheSelectedItem) {
    const Names walkRun = {"walk_001", "walk_002", "run_001"};
    const std::vector<FrameCase> cases = {
        {"a group", walkRun, {"Animation Sequences", "run_"}, 2, -3, "run_"},
        {"a frame", walkRun, {"Animation Sequences", "run_", "run_001"}, 2, 2, "run_001"},
        {"the second frame",
         walkRun,
         {"Animation Sequences", "walk_", "walk_002"},
         2,
         1,
         "walk_002"},
        {"the root", walkRun, {"Animation Sequences"}, 2, -1, "Animation Sequences"},
        {"nothing selected", walkRun, {}, 2, -1, ""},
        // "7" makes a group of its own without frames, yet takes position 1 of the list.
        {"a name without digits does not shift the frames after it",
         {"walk1", "7", "run1"},
         {"Animation Sequences", "run", "run1"},
         3,
         2,
         "run1"},
        {"the group of a name without digits",
         {"walk1", "7", "run1"},
         {"Animation Sequences", "7"},
         3,
         -3,
         "7"},
    };
    for (const FrameCase& c : cases) {
        FrameTreeRequest request;
        request.names = c.names;
        // Starts at a number no tree can give, so a step that does not reach the tree fails the
        // check on the groups.
        int groups = -1;
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select the name of a frame to load:"));
            if (auto* tree = Find<QTreeWidget>(dialog, "1001")) {
                groups = tree->topLevelItem(0)->childCount();
                EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
                SelectTreeItem(tree, c.path);
            }
            Click(dialog, "1");
        });
        FrameTreeAnswer answer = m_prompter.ChooseFrame(request);
        EXPECT_EQ(groups, c.groups) << c.label;
        EXPECT_EQ(answer.code, PROMPT_OK) << c.label;
        EXPECT_EQ(answer.data, c.data) << c.label;
        EXPECT_EQ(answer.text, c.text) << c.label;
    }
}

// The names arrive as walk, run, idle and the groups must be shown in alphabetical order. A group
// is selected before the cancel to show that the answer is -1 regardless.
TEST_F(Dialogs, FrameChooserSortsGroupsAndCancels) {
    FrameTreeRequest request;
    request.caption = "Pick a pose:";
    request.names = {"walk1", "run1", "idle1"};
    request.sortGroups = true;
    QStringList order;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pick a pose:"));
        if (auto* tree = Find<QTreeWidget>(dialog, "1001")) {
            for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) {
                order << tree->topLevelItem(0)->child(i)->text(0);
            }
            SelectTreeItem(tree, {"Animation Sequences", "idle"});
        }
        Click(dialog, "2");
    });
    FrameTreeAnswer answer = m_prompter.ChooseFrame(request);
    EXPECT_EQ(order, QStringList({"idle", "run", "walk"}));
    EXPECT_EQ(answer.code, PROMPT_CANCEL);
    EXPECT_EQ(answer.data, -1);
}

// The title buttons are not all that can close this dialog: Escape gives the same false as "Select
// Frame", so a caller cannot tell the two apart.
TEST_F(Dialogs, ImportOptionButtons) {
    const std::vector<std::pair<const char*, bool>> cases = {{"1", true}, {"2", false}};
    for (const auto& [button, loadAll] : cases) {
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Please choose an import option:"));
            EXPECT_EQ(Find<QAbstractButton>(dialog, "1")->text(), QStringLiteral("Load All"));
            EXPECT_EQ(Find<QAbstractButton>(dialog, "2")->text(), QStringLiteral("Select Frame"));
            // The wording may stand in any of the labels, so they are all searched and one match
            // is enough.
            bool worded = false;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                worded = worded || label->text().startsWith(
                                       "Quorvane found more than one 3D object in this file.");
            }
            EXPECT_TRUE(worded);
            Click(dialog, button);
        });
        EXPECT_EQ(m_prompter.AskImportOption(), loadAll) << button;
    }
    WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(m_prompter.AskImportOption());
}

TEST_F(Dialogs, NameEntry) {
    struct Case {
        std::string initial;
        // A null QString and an empty one are different here: null skips the typing, while an
        // empty text would clear the field.
        QString typed; // null: leave the text as it is
        const char* button;
        std::optional<std::string> result;
    };
    // The byte E9 alone is not valid UTF-8, so the field shows it as the Latin-1 letter it stands
    // for. Left alone, the name returns as that single byte; once edited, it returns as UTF-8,
    // where the same letter is the two bytes C3 A9.
    const std::vector<Case> cases = {
        {"material", QStringLiteral("Skin"), "1", "Skin"},
        {"material", QString(), "1", "material"},
        {"material", QStringLiteral("Skin"), "2", std::nullopt},
        // A name from a file in another encoding comes back byte for byte when left alone.
        {"caf\xe9", QString(), "1", "caf\xe9"},
        {"caf\xe9", QStringLiteral("caf\u00e9s"), "1", "caf\xc3\xa9s"},
    };
    for (const Case& c : cases) {
        QString shown;
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enter name for new material:"));
            auto* edit = Find<QLineEdit>(dialog, "1005");
            if (edit != nullptr) {
                shown = edit->text();
                if (!c.typed.isNull()) {
                    Type(edit, c.typed);
                }
            }
            Click(dialog, c.button);
        });
        EXPECT_EQ(m_prompter.AskName("Enter name for new material:", c.initial), c.result);
        // The field shows the initial name read as Latin-1, also in the rows where the answer is a
        // cancel or a new name.
        EXPECT_EQ(shown, QString::fromLatin1(c.initial.c_str()));
    }
}

// The field drops letters as they are typed, so "12ab" becomes "12", but the range is checked on
// OK. The number 40000 and the empty field get different messages, and after each the dialog must
// still be open for the next attempt. The upper bound 32767 itself is accepted.
TEST_F(Dialogs, PolygonCountRefusesOutOfRangeAndKeepsTheDialogOpen) {
    QString shown, afterLetters;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enter desired polygon count:"));
        auto* edit = Find<QLineEdit>(dialog, "1008");
        if (edit == nullptr) {
            // The remaining steps need the field. Closing the dialog lets AskPolygonCount return,
            // and the checks after it then report the failure.
            dialog->close();
            return;
        }
        shown = edit->text();
        Type(edit, "12ab");
        afterLetters = edit->text();
        Type(edit, "40000");
        ExpectMessageDuring(dialog, ProgramMessage("Please enter an integer between 0 and 32767."),
                            [&] { Click(dialog, "1"); });
        Type(edit, "");
        ExpectMessageDuring(dialog, ProgramMessage("Please enter a positive integer."),
                            [&] { Click(dialog, "1"); });
        Type(edit, "32767");
        Click(dialog, "1");
    });
    EXPECT_EQ(m_prompter.AskPolygonCount(), std::optional<unsigned>(32767));
    EXPECT_EQ(shown, QStringLiteral("200"));
    EXPECT_EQ(afterLetters, QStringLiteral("12"));

    // The second opening offers 200 again, so the 32767 accepted before was not remembered.
    WhenModal([](QWidget* dialog) { Click(dialog, "1"); });
    EXPECT_EQ(m_prompter.AskPolygonCount(), std::optional<unsigned>(200));
    WhenModal([](QWidget* dialog) { Click(dialog, "2"); });
    EXPECT_EQ(m_prompter.AskPolygonCount(), std::nullopt);
}

// A missing list gives no rows, so the comparison in the test fails instead of the step crashing.
QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; list != nullptr && i < list->count(); ++i) {
        rows << list->item(i)->text();
    }
    return rows;
}

// The dialog opens with entry 2, "c", selected, and the selection moves along with the entry. Two
// clicks on "1012" bring it from 2 to 0 and the third changes nothing, which gives c, a, b.
TEST_F(Dialogs, ReorderMovesTheSelectedEntry) {
    Names list = {"a", "b", "c"};
    QStringList afterLastDown;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Reorder the list:"));
        auto* box = Find<QListWidget>(dialog, "1010");
        Click(dialog, "1013"); // the last entry cannot go down
        afterLastDown = Rows(box);
        Click(dialog, "1012");
        Click(dialog, "1012");
        Click(dialog, "1012"); // now first: stays
        Click(dialog, "1");
    });
    EXPECT_TRUE(m_prompter.Reorder("Reorder the list:", list, 2));
    EXPECT_EQ(afterLastDown, QStringList({"a", "b", "c"}));
    EXPECT_EQ(list, (Names{"c", "a", "b"}));

    // The entry is moved and the dialog then cancelled. The caller's list must keep its order, so
    // moves made in the dialog reach it on OK alone.
    WhenModal([](QWidget* dialog) {
        Click(dialog, "1013");
        Click(dialog, "2");
    });
    EXPECT_FALSE(m_prompter.Reorder("Reorder the list:", list, 0));
    EXPECT_EQ(list, (Names{"c", "a", "b"}));
}

// Both lists are sorted without regard to case, which puts "Leg" between "arm" and "spine". They
// are sorted again after a move, and the caller gets them back in that order and not in the order
// it passed in.
TEST_F(Dialogs, RigidBonesMoveBetweenSortedLists) {
    Names stretch = {"spine", "arm", "Leg"};
    Names rigid = {"tail"};
    QStringList shownStretch, shownRigid;
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Adjust bone rigidity:"));
        auto* stretchBox = Find<QListWidget>(dialog, "1010");
        auto* rigidBox = Find<QListWidget>(dialog, "1015");
        shownStretch = Rows(stretchBox);
        shownRigid = Rows(rigidBox);
        Click(dialog, "1016"); // nothing selected: nothing moves
        if (stretchBox != nullptr) {
            // Row 2 of the sorted list is "spine", although the caller passed it first.
            QTest::mouseClick(stretchBox->viewport(), Qt::LeftButton, {},
                              stretchBox->visualItemRect(stretchBox->item(2)).center());
        }
        Click(dialog, "1016"); // "spine" becomes rigid
        if (rigidBox != nullptr) {
            // "spine" has just joined "tail" and sorts before it, so "tail" is now row 1.
            QTest::mouseClick(rigidBox->viewport(), Qt::LeftButton, {},
                              rigidBox->visualItemRect(rigidBox->item(1)).center());
        }
        Click(dialog, "1017"); // "tail" stretches
        Click(dialog, "1");
    });
    EXPECT_TRUE(m_prompter.AdjustRigidBones(stretch, rigid));
    EXPECT_EQ(shownStretch, QStringList({"arm", "Leg", "spine"}));
    EXPECT_EQ(shownRigid, QStringList({"tail"}));
    EXPECT_EQ(stretch, (Names{"arm", "Leg", "tail"}));
    EXPECT_EQ(rigid, (Names{"spine"}));

    // A bone is moved here too, but the cancel must leave both of the caller's lists as the first
    // round set them.
    WhenModal([](QWidget* dialog) {
        auto* stretchBox = Find<QListWidget>(dialog, "1010");
        stretchBox->setCurrentRow(0);
        Click(dialog, "1016");
        Click(dialog, "2");
    });
    EXPECT_FALSE(m_prompter.AdjustRigidBones(stretch, rigid));
    EXPECT_EQ(stretch, (Names{"arm", "Leg", "tail"}));
    EXPECT_EQ(rigid, (Names{"spine"}));
}

// The two property dialogs use the same control names and the same rules, so one test covers both.
// They differ in the caption, the labels and the prompter's method, which ask wraps.
struct PropertiesCase {
    const char* caption;
    const char* numberLabel;
    const char* attributeLabel;
    std::function<bool(CQtPrompter&, int&, std::uint32_t&)> ask;
};

// The attributes are shown as eight hexadecimal digits, so 0xab appears as "000000ab". The field
// itself stops a ninth digit, but "xyz" and an empty text are refused on OK, with the dialog left
// open. A leading "0x" is understood: "0x1F" gives 0x1f.
TEST_F(Dialogs, PropertiesRefuseTextThatIsNotHexadecimal) {
    const std::vector<PropertiesCase> cases = {
        {"Enter Joint Properties:", "Joint Group:", "Joint Attributes:",
         [](CQtPrompter& p, int& n, std::uint32_t& a) { return p.EditJointProperties(n, a); }},
        {"Enter Face Group Properties:", "Damage Joint:", "Group Attributes:",
         [](CQtPrompter& p, int& n, std::uint32_t& a) { return p.EditGroupProperties(n, a); }},
    };
    for (const PropertiesCase& c : cases) {
        int number = -1;
        std::uint32_t attributes = 0xab;
        QString shownNumber, shownAttributes, nineDigits;
        QStringList labels;
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                labels << label->text();
            }
            auto* numberEdit = Find<QLineEdit>(dialog, "1019");
            auto* attributeEdit = Find<QLineEdit>(dialog, "1018");
            if (numberEdit == nullptr || attributeEdit == nullptr) {
                // Without its fields the step cannot go on, and the dialog must be closed for the
                // prompter's call to return.
                dialog->close();
                return;
            }
            shownNumber = numberEdit->text();
            shownAttributes = attributeEdit->text();
            Type(attributeEdit, "123456789");
            nineDigits = attributeEdit->text();
            Type(attributeEdit, "xyz");
            ExpectMessageDuring(dialog, ProgramMessage("Attributes must be hexadecimal."),
                                [&] { Click(dialog, "1"); });
            Type(attributeEdit, "");
            ExpectMessageDuring(dialog, ProgramMessage("Attributes must be hexadecimal."),
                                [&] { Click(dialog, "1"); });
            Type(attributeEdit, "0x1F");
            Type(numberEdit, "12");
            Click(dialog, "1");
        });
        EXPECT_TRUE(c.ask(m_prompter, number, attributes)) << c.caption;
        EXPECT_EQ(shownNumber, QStringLiteral("-1"));
        EXPECT_EQ(shownAttributes, QStringLiteral("000000ab"));
        EXPECT_EQ(nineDigits, QStringLiteral("12345678"));
        EXPECT_TRUE(labels.contains(QString::fromLatin1(c.numberLabel))) << c.caption;
        EXPECT_TRUE(labels.contains(QString::fromLatin1(c.attributeLabel))) << c.caption;
        EXPECT_EQ(number, 12);
        EXPECT_EQ(attributes, 0x1fu);

        // The number and the attributes are passed by reference, so a cancel must leave the values
        // of the accepted round in place.
        WhenModal([](QWidget* dialog) {
            Type(Find<QLineEdit>(dialog, "1018"), "ffff");
            Click(dialog, "2");
        });
        EXPECT_FALSE(c.ask(m_prompter, number, attributes));
        EXPECT_EQ(number, 12);
        EXPECT_EQ(attributes, 0x1fu);
    }
}

TEST_F(Dialogs, ControlDeviceRadios) {
    struct Case {
        // The values on entry, then the radio buttons that must be checked for them, then the
        // buttons to click, and last the values after OK.
        int object, type, device;
        std::vector<const char*> checkedOnOpening;
        std::vector<const char*> clicks;
        int objectAfter, typeAfter, deviceAfter;
    };
    // Each value has its own group of buttons: "1027" and "1028" are object 0 and 1, "1029" and
    // "1030" type 0 and 1, and "1004" to "1006" device 0 to 2. Values outside these ranges, such
    // as 5, -1 and 9, open on the first button of each group, and OK then returns 0 for all three.
    const std::vector<Case> cases = {
        {1, 0, 2, {"1028", "1029", "1006"}, {"1027", "1030", "1005"}, 0, 1, 1},
        {0, 1, 1, {"1027", "1030", "1005"}, {}, 0, 1, 1},
        {5, -1, 9, {"1027", "1029", "1004"}, {}, 0, 0, 0},
        {0, 0, 0, {"1027", "1029", "1004"}, {"1028", "1006"}, 1, 0, 2},
    };
    for (const Case& c : cases) {
        int object = c.object, type = c.type, device = c.device;
        std::vector<bool> checked;
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Control Device"));
            for (const char* name : c.checkedOnOpening) {
                auto* radio = Find<QRadioButton>(dialog, name);
                // A missing button counts as unchecked, so the list has three entries in any case
                // and can be compared with three times true.
                checked.push_back(radio != nullptr && radio->isChecked());
            }
            for (const char* name : c.clicks) {
                Click(dialog, name);
            }
            Click(dialog, "1");
        });
        EXPECT_TRUE(m_prompter.ChooseControlDevice(object, type, device));
        EXPECT_EQ(checked, std::vector<bool>(3, true)) << c.object << c.type << c.device;
        EXPECT_EQ(object, c.objectAfter);
        EXPECT_EQ(type, c.typeAfter);
        EXPECT_EQ(device, c.deviceAfter);
    }
    // The same values out of range as above, this time cancelled: they must come back as they
    // were, and not as the zeros the dialog shows for them.
    int object = 5, type = -1, device = 9;
    WhenModal([](QWidget* dialog) {
        Click(dialog, "1028");
        Click(dialog, "2");
    });
    EXPECT_FALSE(m_prompter.ChooseControlDevice(object, type, device));
    EXPECT_EQ(object, 5);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(device, 9);
}

// MessageOk and Information have no answer to check, so their rows return true to fit the table.
// MessageOkCancel appears twice, once for each button, as its answer depends on the one pressed.
TEST_F(Dialogs, MessageBoxes) {
    struct Case {
        std::function<bool(CQtPrompter&)> ask;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;
        bool result;
    };
    const QString text = QStringLiteral("Can't undo.");
    const std::vector<Case> cases = {
        {[](CQtPrompter& p) {
             p.MessageOk("Can't undo.");
             return true;
         },
         QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, true},
        {[](CQtPrompter& p) { return p.MessageOkCancel("Can't undo."); }, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, true},
        {[](CQtPrompter& p) { return p.MessageOkCancel("Can't undo."); }, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, false},
        {[](CQtPrompter& p) {
             p.Information("Can't undo.");
             return true;
         },
         QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, true},
    };
    for (const Case& c : cases) {
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // If the modal window is something else, the step ends here and the window stays open
            // until the watchdog closes it.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvane"));
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            QTest::mouseClick(box->button(c.press), Qt::LeftButton);
        });
        EXPECT_EQ(c.ask(m_prompter), c.result);
    }
}

// Every question dialog says its question inside the dialog, not only in a title bar that a
// window manager may cut short or leave out.
TEST_F(Dialogs, EveryQuestionShowsItsTextInsideTheDialog) {
    struct Case {
        QString question;
        std::function<void(CQtPrompter&)> ask;
    };
    // The rows for frames, import option, polygon count and properties pass no caption, so the
    // question looked for is the dialog's own. The others must show the text they were given.
    const std::vector<Case> cases = {
        {"Please enter a name for this mesh:",
         [](CQtPrompter& p) { p.AskName("Please enter a name for this mesh:", "mesh"); }},
        {"Select a vertex group:",
         [](CQtPrompter& p) {
             NameListRequest request;
             request.caption = "Select a vertex group:";
             request.names = {"arm", "leg"};
             p.ChooseName(request);
         }},
        {"Type or select name of texture to load",
         [](CQtPrompter& p) {
             ImageListRequest request;
             request.caption = "Type or select name of texture to load";
             request.names = {"skin"};
             p.ChooseImage(request);
         }},
        {"Select the name of a frame to load:",
         [](CQtPrompter& p) {
             FrameTreeRequest request;
             request.names = {"walk_001", "walk_002"};
             p.ChooseFrame(request);
         }},
        {"Please choose an import option:", [](CQtPrompter& p) { p.AskImportOption(); }},
        {"Enter desired polygon count:", [](CQtPrompter& p) { p.AskPolygonCount(); }},
        {"Reorder the list:",
         [](CQtPrompter& p) {
             Names list = {"a", "b"};
             p.Reorder("Reorder the list:", list, 0);
         }},
        {"Adjust bone rigidity:",
         [](CQtPrompter& p) {
             Names stretch = {"femur"}, rigid;
             p.AdjustRigidBones(stretch, rigid);
         }},
        {"Enter Joint Properties:",
         [](CQtPrompter& p) {
             int group = 0;
             std::uint32_t attributes = 0;
             p.EditJointProperties(group, attributes);
         }},
        {"Enter Face Group Properties:",
         [](CQtPrompter& p) {
             int joint = 0;
             std::uint32_t attributes = 0;
             p.EditGroupProperties(joint, attributes);
         }},
    };
    for (const Case& c : cases) {
        QStringList shown;
        WhenModal([&](QWidget* modal) {
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                // A label that is hidden, or that the layout has squeezed to nothing, does not
                // show its question to anyone and is not counted.
                if (label->isVisible() && !label->geometry().isEmpty()) {
                    shown << label->text();
                }
            }
            // Every one of these dialogs can be rejected, whatever buttons it has, so one step
            // serves all the rows. The answers are of no interest here.
            qobject_cast<QDialog*>(modal)->reject();
        });
        c.ask(m_prompter);
        EXPECT_TRUE(shown.contains(c.question))
            << Std(c.question) << " not among " << Std(shown.join(" | "));
    }
}

// Escape must count as Cancel and not as Discard, or a stray key would lose the changes. Save is
// the default button, so Enter takes the choice that keeps them.
TEST_F(Dialogs, TheSaveQuestionOffersSaveDiscardAndCancel) {
    struct Case {
        QMessageBox::StandardButton press; // NoButton: the box is closed by Escape
        SaveChoice result;
    };
    const QString question = QStringLiteral("The model has unsaved changes.");
    for (const Case& c : {Case{QMessageBox::Save, SaveChoice::Save},
                          Case{QMessageBox::Discard, SaveChoice::Discard},
                          Case{QMessageBox::Cancel, SaveChoice::Cancel},
                          Case{QMessageBox::NoButton, SaveChoice::Cancel}}) {
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvane"));
            EXPECT_EQ(box->text(), question);
            EXPECT_EQ(box->standardButtons(),
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            EXPECT_EQ(box->button(QMessageBox::Save)->text(), "Save");
            EXPECT_EQ(box->button(QMessageBox::Discard)->text(), "Discard");
            EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), "Cancel");
            // The two calls return pointers of different button types. The cast brings them to the
            // same one so that they can be compared.
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                      box->button(QMessageBox::Save));
            if (c.press == QMessageBox::NoButton) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                QTest::mouseClick(box->button(c.press), Qt::LeftButton);
            }
        });
        EXPECT_EQ(m_prompter.AskSaveChanges(Std(question)), c.result) << c.press;
    }
}

// The file dialog's Open or Save button.
QAbstractButton* AcceptButton(QWidget* dialog) {
    // The names "buttonBox", "fileNameEdit" and "listView" belong to Qt's own file dialog, so the
    // helpers here work as long as the prompter opens that one and not the platform's.
    auto* buttons = Find<QDialogButtonBox>(dialog, "buttonBox");
    for (QAbstractButton* button :
         buttons != nullptr ? buttons->buttons() : QList<QAbstractButton*>()) {
        // The role is the same for Open and for Save, whereas the button's text is not.
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            return button;
        }
    }
    ADD_FAILURE() << "no accept button";
    return nullptr;
}

// Types a file name into the file dialog and presses its accept button.
void AcceptFileName(QWidget* dialog, const QString& name) {
    Type(Find<QLineEdit>(dialog, "fileNameEdit"), name);
    if (QAbstractButton* accept = AcceptButton(dialog)) {
        QTest::mouseClick(accept, Qt::LeftButton);
    }
}

// The names the file dialog lists in its folder once it has read it.
QStringList ListedFiles(QWidget* dialog) {
    auto* view = Find<QAbstractItemView>(dialog, "listView");
    QStringList names;
    if (view == nullptr) {
        return names;
    }
    // The file dialog reads its folder in the background, so the rows may come some time after the
    // dialog is shown. An empty folder would wait until the limit and fail.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, WAIT_MS))
        << "the folder was never listed";
    // The view shows the rows below its root index, which is the folder the dialog has open. Files
    // that the current filter hides are not among them.
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    }
    return names;
}

// Makes an empty file. The file dialogs go by the name alone, so no content is needed; the file is
// closed when the function ends.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(Dialogs, OpenFileUsesTheFiltersAndRequiresAnExistingFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Touch(folder.filePath("WALK.OBJ"));
    Touch(folder.filePath("notes.txt"));
    FileRequest request;
    // Labels and patterns take turns, separated by bars, and two bars end the list. Qt wants the
    // pattern inside the label, and "*.*" has to become "*", as the check on the filters shows.
    request.filter = "Wavefront (*.obj)|*.obj|Quorvane (*.kvr)|*.kvr|All Files (*.*)|*.*||";
    request.mustExist = true;
    // The prompter takes and gives paths as bytes in the file system's encoding, so the paths are
    // encoded the same way on both sides of the comparison.
    request.initialPath = QFile::encodeName(folder.path()).toStdString();
    QStringList filters, listed;
    bool missingRefused = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        listed = ListedFiles(dialog);
        // A name of no existing file cannot be opened: the button stays disabled.
        AcceptFileName(dialog, "missing.obj");
        // Both are noted before the second name is typed, since that one closes the dialog.
        missingRefused = dialog->isVisible() && !AcceptButton(dialog)->isEnabled();
        AcceptFileName(dialog, "WALK.OBJ");
    });
    std::optional<std::string> path = m_prompter.AskOpenFile(request);
    EXPECT_EQ(filters, QStringList({"Wavefront (*.obj)", "Quorvane (*.kvr)", "All Files (*)"}));
    // Extensions compare ignoring case, so the upper-case file is offered under "*.obj".
    EXPECT_EQ(listed, QStringList({"WALK.OBJ"}));
    EXPECT_TRUE(missingRefused);
    EXPECT_EQ(path, QFile::encodeName(folder.filePath("WALK.OBJ")).toStdString());

    WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(m_prompter.AskOpenFile(request), std::nullopt);
}

// The model dialogs open on the types this build reads (or writes), not on the table's first
// row.
TEST_F(Dialogs, ModelFileDialogsStartOnAllSupportedFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One file for each of several types. "notes.txt" matches no pattern and must be listed in
    // neither dialog; "ship.X" may be opened but not saved, so it appears in the first list alone.
    for (const char* name : {"walk.obj", "ship.X", "old.3ds", "hero.kvr", "notes.txt"}) {
        Touch(folder.filePath(name));
    }
    struct Case {
        bool save;
        QString first;
        QStringList listed;
    };
    for (const Case& c :
         {Case{false,
               "All supported files (*.3ds *.bvh *.fm *.md2 *.obj *.kvr *.scm *.u *.ums *.x)",
               {"hero.kvr", "old.3ds", "ship.X", "walk.obj"}},
          Case{true,
               "All supported files (*.3ds *.obj *.kvr *.scm)",
               {"hero.kvr", "old.3ds", "walk.obj"}}}) {
        FileRequest request;
        request.filter = BuildModelDialogFilter(c.save);
        request.initialPath = QFile::encodeName(folder.path()).toStdString();
        QString selected, first;
        QStringList listed;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            selected = dialog->selectedNameFilter();
            // An empty filter list gives an empty string here, which fails the comparison instead
            // of reading past the end.
            first = dialog->nameFilters().value(0);
            listed = ListedFiles(dialog);
            dialog->reject();
        });
        if (c.save) {
            m_prompter.AskSaveFile(request);
        } else {
            m_prompter.AskOpenFile(request);
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(selected, c.first);
        // The order in the view does not matter to the test, so the names are sorted before they
        // are compared.
        listed.sort();
        EXPECT_EQ(listed, c.listed) << c.save;
    }
}

// The typed name has no extension in either round. "model" is saved as "model.kvr", and "old"
// becomes "old.kvr" before the check for an existing file, or the question about replacing it
// would not be asked.
TEST_F(Dialogs, SaveFileAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Touch(folder.filePath("old.kvr"));
    FileRequest request;
    request.filter = "Quorvane (*.kvr)|*.kvr|All Files (*.*)|*.*||";
    request.defaultExtension = ".kvr"; // a leading dot is taken as well
    request.initialPath = QFile::encodeName(folder.filePath("untitled.kvr")).toStdString();
    QString offered;
    WhenModal([&](QWidget* dialog) {
        offered = Find<QLineEdit>(dialog, "fileNameEdit")->text();
        AcceptFileName(dialog, "model");
    });
    EXPECT_EQ(m_prompter.AskSaveFile(request),
              QFile::encodeName(folder.filePath("model.kvr")).toStdString());
    EXPECT_EQ(offered, QStringLiteral("untitled.kvr"));

    bool asked = false;
    WhenModal([&](QWidget* dialog) {
        // The answer to the question is set up before the name is accepted, because accepting it
        // opens the question and does not return until it is closed. The file dialog is given as
        // the previous window so that it is not taken for the question.
        WhenModal(
            [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                asked = box->text().contains(QStringLiteral("old.kvr"));
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            },
            dialog);
        AcceptFileName(dialog, "old");
    });
    EXPECT_EQ(m_prompter.AskSaveFile(request),
              QFile::encodeName(folder.filePath("old.kvr")).toStdString());
    EXPECT_TRUE(asked);
}

// SDL reads the driver's name when its audio starts, so a test can pick one for a while.
class AudioDriver {
public:
    // The old value is copied before the variable is set, because the pointer from getenv may not
    // outlast the change.
    explicit AudioDriver(const char* name) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        m_had = old != nullptr;
        m_old = m_had ? old : "";
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    // Restoring in the destructor covers a test that leaves early through an assertion. A variable
    // that was not set before is removed again, since an empty value would not be the same as
    // none.
    ~AudioDriver() {
        if (m_had) {
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool m_had;
    std::string m_old;
};

// The driver is chosen before the box opens, because the tune starts with it. What the step sees
// is kept in flags and checked after the box has closed.
TEST_F(Dialogs, AboutBoxPlaysItsTuneInALoopWhileOpen) {
    AudioDriver driver("dummy");
    bool playing = false, looped = false, stopped = false, hasIcon = false;
    WhenModal([&](QWidget* modal) {
        auto* about = qobject_cast<CAboutDlg*>(modal);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Quorvane"));
        for (QLabel* label : about->findChildren<QLabel*>()) {
            hasIcon = hasIcon || !label->pixmap().isNull();
        }
        playing = about->Sound().IsPlaying();
        // Having played more than twice the tune's length proves that it started over; a single
        // pass would stop at one length.
        looped = QTest::qWaitFor(
            [&] { return about->Sound().BytesPlayed() > 2 * about->Sound().Length(); }, WAIT_MS);
        Click(about, "1");
        // The click has closed the box, but ShowAbout has not returned yet, so the box and its
        // sound still exist and can be asked.
        stopped = !about->Sound().IsPlaying();
    });
    m_prompter.ShowAbout();
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(looped);
    EXPECT_TRUE(stopped);
}

TEST_F(Dialogs, AboutBoxWithoutAudioIsSilentAndCloses) {
    AudioDriver driver("no-such-driver");
    // Starts as true so that a step that never ran fails the check at the end. Without a usable
    // driver the box must still open and close as usual.
    bool playing = true;
    WhenModal([&](QWidget* modal) {
        auto* about = qobject_cast<CAboutDlg*>(modal);
        ASSERT_NE(about, nullptr);
        playing = about->Sound().IsPlaying();
        Click(about, "1");
    });
    m_prompter.ShowAbout();
    EXPECT_FALSE(playing);
}

// Needs no dialog and so no fixture. The second round shows that Stop leaves the sound fit to be
// started again, and within each round a repeated Start and a repeated Stop must do no harm.
TEST(AboutSound, StartsAgainAfterStopping) {
    AudioDriver driver("dummy");
    CAboutSound sound;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(sound.Start()) << round;
        EXPECT_TRUE(sound.Start()) << "a second start while playing";
        EXPECT_GT(sound.Length(), 0u);
        // Waits until some sound has been played, so that Stop interrupts a running tune and not
        // one that has yet to begin.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sound.BytesPlayed() > 0; }, WAIT_MS));
        sound.Stop();
        EXPECT_FALSE(sound.IsPlaying());
        sound.Stop();
    }
}

} // namespace
