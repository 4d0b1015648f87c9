/*
 * Shows groups and their frames as a tree under one root and records the item selected when OK is
 * pressed. The constructor fills the widget from m_tree and stores each item's number under
 * Qt::UserRole; accept reads that number back and asks m_tree for the text.
 */
#include "CFrameTreeDlg.h"

#include "CDialogControls.h"
#include "CDialogText.h"

#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

inline constexpr int FRAME_TREE_CONTROL = 1001;

static QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const std::string& text, int data) {
    auto* item = new QTreeWidgetItem(parent, QStringList(CDialogText::ToQt(text)));
    item->setData(0, Qt::UserRole, data);
    return item;
}

CFrameTreeDlg::CFrameTreeDlg(const FrameTreeRequest& request, QWidget* parent)
    : QDialog(parent), m_tree(request.names, request.sortGroups) {
    QVBoxLayout* page = CDialogControls::PrepareQuestion(this, CDialogText::ToQt(request.caption));

    m_treeControl = new QTreeWidget(this);
    CDialogControls::Name(m_treeControl, FRAME_TREE_CONTROL);
    m_treeControl->setHeaderHidden(true);
    m_treeControl->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* root =
        new QTreeWidgetItem(m_treeControl, QStringList(QString::fromLatin1(CFrameTree::ROOT_TEXT)));
    root->setData(0, Qt::UserRole, CFrameTree::ROOT_DATA);
    // Items appear in the order m_tree holds them, as the widget's own sorting is left off.
    for (const FrameTreeGroup& group : m_tree.Groups()) {
        QTreeWidgetItem* groupItem = AddItem(root, group.text, group.data);
        for (const FrameTreeFrame& frame : group.frames) {
            AddItem(groupItem, frame.text, frame.data);
        }
    }
    root->setExpanded(true);

    auto* layout = new QHBoxLayout;
    page->addLayout(layout, 1);
    layout->addWidget(m_treeControl, 1);
    auto* buttons = new QVBoxLayout;
    CDialogControls::AddOkCancel(this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CFrameTreeDlg::accept() {
    // Clearing first drops any earlier answer. With nothing selected the code is still PROMPT_OK,
    // while data and text keep their defaults.
    m_answer = {};
    m_answer.code = PROMPT_OK;
    QList<QTreeWidgetItem*> selected = m_treeControl->selectedItems();
    if (!selected.isEmpty()) {
        m_answer.data = selected.front()->data(0, Qt::UserRole).toInt();
        // Looked up by number instead of read from the label, because ToQt may have converted the
        // label's bytes.
        m_answer.text = m_tree.ItemText(m_answer.data);
    }
    // Called last, so the answer is complete before the dialog closes.
    QDialog::accept();
}
