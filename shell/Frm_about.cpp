/*
 * Holds two small windows that share no state. Frm_about lays out labels filled once, at
 * construction, from the process-wide values and the settings file. Frm_DateShow is a pop-up
 * calendar: UserCont names the control to fill and the date to start from, a click passes the date
 * to that control, and the calendar hides, ready to be used again.
 */
#include "shell/Frm_about.h"

#include "platform/ui/Twips.h"
#include "shell/Mdl_Main.h"
#include "shell/WebLink.h"
#include "shell/WindowLook.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace shell {

Frm_about::Frm_about(QWidget* parent) : QDialog(parent) {
    const ProcessValues& v = App();
    setObjectName(QStringLiteral("Frm_about"));
    setWindowTitle(v.SysTitle + QStringLiteral("关于"));
    setWindowIcon(BZIco());
    auto* grid = new QGridLayout(this);
    auto* caption = new QLabel(v.SysTitle, this);
    caption->setObjectName(QStringLiteral("LabCaption"));
    QFont f = caption->font();
    f.setBold(true);
    // Relative to the font in use: with the client's 9 pt font the title comes out at 15 pt.
    f.setPointSize(f.pointSize() + 6);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: #00007f"));
    grid->addWidget(caption, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("开发单位:"), this), 1, 0);
    auto* corp = new QLabel(v.UserCorp, this);
    corp->setObjectName(QStringLiteral("Lab_UserCorp"));
    grid->addWidget(corp, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("开发于1997年08月13日  "), this), 2, 0, 1, 2);
    auto* info = new QLabel(ReadIni(QStringLiteral("aboutInfo")), this);
    info->setObjectName(QStringLiteral("Lab_AboutInfo"));
    grid->addWidget(info, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("网址："), this), 4, 0);
    auto* link = new WebLink(v.AboutDomain, this);
    link->setObjectName(QStringLiteral("LabAboutDomain"));
    QFont lf = link->font();
    lf.setBold(true);
    lf.setUnderline(true);
    link->setFont(lf);
    grid->addWidget(link, 4, 1);
    grid->setRowStretch(5, 1);
    FixedAndCentred(this, QSize(ui::TwipsToPixels(7440), ui::TwipsToPixels(4470)));
}

Frm_DateShow::Frm_DateShow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), calendar_(new QCalendarWidget(this)) {
    setObjectName(QStringLiteral("Frm_DateShow"));
    calendar_->setObjectName(QStringLiteral("MVDate"));
    resize(ui::TwipsToPixels(4065), ui::TwipsToPixels(2220));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::clicked, this, &Frm_DateShow::ChooseDate);
}

void Frm_DateShow::UserCont(QWidget* vUserCont, const QString& vDate) {
    target_ = vUserCont;
    // Only the first ten characters count, so a text with a time works too: "2024-03-05 10:20:00"
    // selects 5 March 2024.
    calendar_->setSelectedDate(QDate::fromString(vDate.trimmed().left(10), QStringLiteral("yyyy-MM-dd")));
}

// Before any UserCont call target_ is null, and a click merely hides the calendar.
void Frm_DateShow::ChooseDate(const QDate& date) {
    const QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (target_) {
        // setProperty returns false for a control that declares no "Value", and reading it back
        // catches one that took the write but holds another text. In both cases a plain QLineEdit
        // gets the date as its text.
        if (!target_->setProperty("Value", text) || target_->property("Value").toString() != text)
            if (auto* box = qobject_cast<QLineEdit*>(target_)) box->setText(text);
    }
    hide();
}

bool Frm_DateShow::event(QEvent* e) {
    // The window has no frame and so no close box; a click elsewhere dismisses it, and the target
    // keeps its value.
    if (e->type() == QEvent::WindowDeactivate) hide();
    return QWidget::event(e);
}

} // namespace shell
