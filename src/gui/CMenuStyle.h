#pragma once
// The style of the program's menus: the toolkit's own, except that a disabled item is highlighted
// under the pointer like any other, so that its prompt shows on the status line and tells the
// user what the command would do.

#include <QProxyStyle>

class CMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
