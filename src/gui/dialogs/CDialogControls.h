#pragma once
// Building blocks shared by the dialogs. Every control is named after its control number
// ("1040"), so tests and accessibility tools find it; OK is control 1 and Cancel control 2.

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

inline constexpr int CONTROL_OK = 1;
inline constexpr int CONTROL_CANCEL = 2;
inline constexpr const char* QUESTION_LABEL = "question";

class CDialogControls {
public:
    static void Name(QWidget* control, int number);
    static QPushButton* Button(QWidget* parent, const QString& text, int number);
    // Adds OK (the default button, closing through accept) and Cancel (reject) to layout.
    static void AddOkCancel(QDialog* dialog, QBoxLayout* layout);
    // Lays out a one-field dialog below its question: the field at the left, taking the spare
    // width, and OK above Cancel at its right.
    static void LayOutFieldBesideOkCancel(QBoxLayout* page, QDialog* dialog, QWidget* field);
    // A number-only edit: the user can type digits only. signedNumber also lets a leading minus
    // stand, so a negative value shown on opening can be edited.
    static QLineEdit* NumberEdit(QWidget* parent, int number, bool signedNumber);
    // The selected row of a single-selection list, or -1: its current row alone does not
    // count, as a list can have a current row with nothing selected.
    static int SelectedRow(const QListWidget* list);
    // Shows the message of a refused field, then gives that field the focus with its text
    // selected, so the user can correct it while the dialog stays open.
    static void Refuse(QWidget* field, const QString& message);
    // Registers the dialogs' pictures and sound (":/dialogs/..."). A resource file linked from
    // a static library is registered only when asked for, so every user of one calls this.
    static void EnsureResources();
    // The caption and the look every dialog shares.
    static void Prepare(QDialog* dialog, const QString& caption);
    // A dialog that asks a question: Prepare with the question as the caption, and the question
    // again as text at the top of the dialog (a label named QUESTION_LABEL), since window
    // managers may show a title cut short or not at all. Returns the dialog's layout, which holds
    // the label; the dialog's controls go below it.
    static QVBoxLayout* PrepareQuestion(QDialog* dialog, const QString& question);
};
