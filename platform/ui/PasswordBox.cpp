/*
 * Gives line edits one shared proxy style that answers the password-character hint itself and
 * passes the others on.
 */
#include "platform/ui/PasswordBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace ui {

namespace {

// The application's style, but "*" as the password character.
class StarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void MaskWithStars(QLineEdit* box) {
    static QPointer<StarStyle> style;
    // QWidget::setStyle takes no ownership, so the application owns the style; once that is
    // destroyed, the QPointer is null and the next call builds another.
    if (!style) {
        style = new StarStyle;
        style->setParent(qApp);
    }
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

} // namespace ui
