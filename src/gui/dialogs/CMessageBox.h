#pragma once
// The program's message boxes: captioned "Quorvane", an exclamation mark for OK and OK/Cancel
// questions, the information sign for information, the question mark for the save question.

#include "platform/CPrompter.h"

#include <QString>

class QWidget;

class CMessageBox {
public:
    static constexpr const char* CAPTION = "Quorvane";

    static void Ok(QWidget* parent, const QString& text);
    // True when the user chose OK.
    static bool OkCancel(QWidget* parent, const QString& text);
    static void Information(QWidget* parent, const QString& text);
    // The question mark with "Save" (the default), "Discard" and "Cancel"; the button chosen,
    // Cancel when the box was closed.
    static SaveChoice SaveDiscardCancel(QWidget* parent, const QString& text);
};
