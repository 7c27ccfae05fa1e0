#include "shell/Mdi_Main.h"

#include "shell/Mdl_Main.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace shell {

Mdi_Main::Mdi_Main(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("Mdi_Main"));
    setCentralWidget(mdi_);
    user_ = new QLabel(this);
    server_ = new QLabel(this);
    clock_ = new QLabel(this);
    statusBar()->addWidget(user_, 1);
    statusBar()->addWidget(server_, 2);
    statusBar()->addPermanentWidget(clock_);
    resize(1024, 700);
    ShowStatus();
}

void Mdi_Main::ShowStatus() {
    const ProcessValues& v = App();
    setWindowTitle(v.SysTitle);
    user_->setText(QStringLiteral("操作员: %1 %2   科室: %3").arg(v.SysManId, v.SysManName, v.OfficeName));
    const QString where = v.ServerType == u"sql" ? v.ServerDataSource + QStringLiteral(" / ") + v.ServerDataName
                                                 : v.ServerDataSource + u'/' + v.ServerDataName;
    server_->setText(QStringLiteral("数据库: %1").arg(where));
    clock_->setText(v.ServerDateTime);
}

} // namespace shell
