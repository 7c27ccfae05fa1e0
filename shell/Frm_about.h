#pragma once

#include <QDialog>

class QCalendarWidget;

namespace shell {

// "关于": the system's title, the developer, the version line and the web address.
class Frm_about : public QDialog {
    Q_OBJECT
public:
    explicit Frm_about(QWidget* parent = nullptr);
};

// A month calendar that writes the chosen date into a target control and hides itself.
class Frm_DateShow : public QWidget {
    Q_OBJECT
public:
    explicit Frm_DateShow(QWidget* parent = nullptr);
    // vUserCont receives the chosen date as "yyyy-MM-dd" (its "Value" or text); vDate is shown first.
    void UserCont(QWidget* vUserCont, const QString& vDate);
    void ChooseDate(const QDate& date);

protected:
    bool event(QEvent* e) override;

private:
    QWidget* target_ = nullptr;
    QCalendarWidget* calendar_;
};

} // namespace shell
