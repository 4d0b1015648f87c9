/*
 * Shows two lists of bones and moves a selected bone from one to the other. m_lists holds the real
 * contents and the list boxes mirror it: a button press reads the row from the source box, asks
 * m_lists to move that bone, and refills both boxes if it did. The accessors read m_lists
 * directly, so they reflect moves as soon as they happen, whether or not the dialog is later
 * accepted.
 */
#include "CRigidBonesDlg.h"

#include "CDialogControls.h"
#include "CDialogText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

inline constexpr int STRETCH_LIST = 1010;
inline constexpr int RIGID_LIST = 1015;
inline constexpr int MAKE_RIGID_BUTTON = 1016;
inline constexpr int MAKE_STRETCH_BUTTON = 1017;

// Single selection matters because a move handles one row at a time.
static QListWidget* BoneList(QWidget* parent, int number) {
    auto* list = new QListWidget(parent);
    CDialogControls::Name(list, number);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Replaces all rows and then selects one; select is an index into bones, and a negative value
// leaves the choice empty. The row can be set only after the items are added.
static void Fill(QListWidget* list, const std::vector<std::string>& bones, int select) {
    list->clear();
    for (const std::string& bone : bones) {
        list->addItem(CDialogText::ToQt(bone));
    }
    if (select >= 0) {
        list->setCurrentRow(select);
    }
}

CRigidBonesDlg::CRigidBonesDlg(const std::vector<std::string>& stretch,
                               const std::vector<std::string>& rigid, QWidget* parent)
    : QDialog(parent), m_lists(stretch, rigid) {
    QVBoxLayout* layout =
        CDialogControls::PrepareQuestion(this, QStringLiteral("Adjust bone rigidity:"));
    m_stretchBox = BoneList(this, STRETCH_LIST);
    m_rigidBox = BoneList(this, RIGID_LIST);
    QPushButton* toRigid =
        CDialogControls::Button(this, QStringLiteral("Move Bone ->"), MAKE_RIGID_BUTTON);
    QPushButton* toStretch =
        CDialogControls::Button(this, QStringLiteral("<- Move Bone"), MAKE_STRETCH_BUTTON);
    // Keeps Enter from pressing a move button that happens to have the focus.
    toRigid->setAutoDefault(false);
    toStretch->setAutoDefault(false);
    connect(toRigid, &QPushButton::clicked, this, [this] { MoveSelected(true); });
    connect(toStretch, &QPushButton::clicked, this, [this] { MoveSelected(false); });

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("These Bones Stretch"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("These Bones Are Rigid"), this), 0, 2);
    lists->addWidget(m_stretchBox, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(toRigid);
    moves->addWidget(toStretch);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_rigidBox, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CDialogControls::AddOkCancel(this, buttons);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    // Fills both boxes for the first time, with no bone selected.
    Show(-1, -1);
}

// The row passed in belongs to the source list, while the returned index belongs to the
// destination, since the bone takes a new place there. A negative result means no bone moved, and
// the boxes keep their rows and selection.
void CRigidBonesDlg::MoveSelected(bool toRigid) {
    if (toRigid) {
        int moved = m_lists.MakeRigid(CDialogControls::SelectedRow(m_stretchBox));
        if (moved >= 0) {
            // Selects the moved bone in the rigid list and nothing in the stretch list, so
            // pressing the opposite button takes the same bone back.
            Show(-1, moved);
        }
    } else {
        int moved = m_lists.MakeStretch(CDialogControls::SelectedRow(m_rigidBox));
        if (moved >= 0) {
            Show(moved, -1);
        }
    }
}

// Both boxes are refilled because a move changes both lists; each argument is a row in its own
// list, or -1 for none.
void CRigidBonesDlg::Show(int selectStretch, int selectRigid) {
    Fill(m_stretchBox, m_lists.Stretch(), selectStretch);
    Fill(m_rigidBox, m_lists.Rigid(), selectRigid);
}
