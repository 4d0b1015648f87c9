#pragma once
// The frame chooser: a tree (control 1001) of the frame names grouped into sequences, OK and
// Cancel. The answer is the selected item's data and text (see CFrameTree); no selection
// answers data -1 and empty text.

#include "app/dialogs/CFrameTree.h"
#include "platform/CPrompter.h"

#include <QDialog>

class QTreeWidget;

class CFrameTreeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFrameTreeDlg(const FrameTreeRequest& request, QWidget* parent = nullptr);

    const FrameTreeAnswer& Answer() const { return m_answer; }

    void accept() override;

private:
    CFrameTree m_tree;
    QTreeWidget* m_treeControl = nullptr;
    FrameTreeAnswer m_answer;
};
