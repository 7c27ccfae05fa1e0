#include "shell/Frm_QueryA.h"

#include "controls/frame/ControlFactory.h"
#include "controls/query/KXQuery.h"
#include "controls/query/TalmiroQuery.h"
#include "platform/ui/Twips.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowLook.h"

#include <QCloseEvent>
#include <QPushButton>

namespace shell {

Frm_QueryA::Frm_QueryA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_QueryA"));
    setWindowTitle(QStringLiteral("请选择查询条件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowIcon(BZIco());
    FixedAndCentred(this, QSize(ui::TwipsToPixels(8565), ui::TwipsToPixels(5925)));
    controls::TalmiroQuery::DllRegisterServer();
    query_ = qobject_cast<controls::KXQuery*>(controls::ControlFactory::Create(QStringLiteral("TalmiroQuery.KXQuery"), this));
    query_->setObjectName(QStringLiteral("KXQuery1"));
    query_->setGeometry(0, 0, ui::TwipsToPixels(8595), ui::TwipsToPixels(5955));
    if (parent) query_->setMdiMainName(parent->window());
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("Command3"));
    ok->setGeometry(ui::TwipsToPixels(2100), ui::TwipsToPixels(4440), ui::TwipsToPixels(1215), ui::TwipsToPixels(375));
    auto* cancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cancel->setObjectName(QStringLiteral("Command4"));
    cancel->setGeometry(ui::TwipsToPixels(3900), ui::TwipsToPixels(4440), ui::TwipsToPixels(1095), ui::TwipsToPixels(375));
    connect(ok, &QPushButton::clicked, this, &Frm_QueryA::Command3_Click);
    connect(cancel, &QPushButton::clicked, this, &Frm_QueryA::Command4_Click);
}

void Frm_QueryA::Command3_Click() {
    ProcessValues& v = App();
    v.QueryOk = true;
    v.QueryWhere = query_->YesQueryRelation();
    v.QueryText = query_->YesQueryRelationStr();
    accept();
}

void Frm_QueryA::Command4_Click() {
    App().QueryOk = false;
    reject();
}

void Frm_QueryA::closeEvent(QCloseEvent* event) {
    // The close box is a cancel: a caller testing QueryOk must not find an earlier query's answer.
    if (result() != QDialog::Accepted) App().QueryOk = false;
    QDialog::closeEvent(event);
}

bool Frm_QueryA::Ask(QWidget* parent, const QList<Field>& fields, bool keepDateDefaults) {
    Frm_QueryA dialog(parent);
    controls::KXQuery* q = dialog.KXQuery1();
    q->AddItem(QStringLiteral("无"), QString(), QString(), QString(), QString());
    for (const Field& f : fields) q->AddItem(f.label, f.name, f.type, f.comboN, f.comboStr);
    ProcessValues& v = App();
    v.QueryWhere = db::Condition();
    if (!keepDateDefaults) {
        q->setDateFormat(QStringLiteral("YYYYMMDD"));
        q->setToDate(QDate::fromString(v.ServerDate.trimmed(), QStringLiteral("yyyy-MM-dd")));
    }
    dialog.exec();
    return v.QueryOk;
}

} // namespace shell
