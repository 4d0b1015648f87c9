/*
 * Converts between byte strings and Qt text, falling back to one character per byte when the bytes
 * are not valid UTF-8.
 */
#include "CDialogText.h"

#include <QUtf8StringView>

QString CDialogText::ToQt(const std::string& text) {
    QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8()) {
        return QString::fromUtf8(bytes);
    }
    return QString::fromLatin1(bytes);
}

std::string CDialogText::FromQt(const QString& text) {
    return text.toStdString();
}

std::string CDialogText::Keep(const std::string& original, const QString& shown) {
    // A lone byte E9 is shown as "é", which FromQt would turn into the two bytes C3 A9; comparing
    // the shown text first keeps the original byte.
    return shown == ToQt(original) ? original : FromQt(shown);
}
