/*
 * Edits the organisation's record in a window built from the kBoxes table, which is walked again
 * to collect the boxes and to merge a conflicting change. The constructor fills the boxes and
 * keeps the same values in read_. ComOK_Click gathers the boxes into a new record and passes both
 * to SaveCorpLogin, so that a change made elsewhere in between is noticed. After such a clash the
 * window stays open with boxes and read_ brought up to date; after a good save it closes.
 */
#include "shell/Frm_LoginCorp.h"

#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "database/SchemaColumns.h"
#include "platform/db/ChangedColumns.h"
#include "platform/ui/MsgBox.h"
#include "shell/Guard.h"
#include "shell/LoginCorpRules.h"
#include "shell/Mdl_Main.h"
#include "shell/WebLink.h"
#include "shell/WindowLook.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

namespace shell {

namespace {
// One row ties together a box, its label, the CorpRecord member it edits and the column that
// limits its length. The member pointer lets one loop serve different fields: for the TxtTel row,
// record.*b.field is record.CorpTel.
struct CorpBox {
    const char* name;
    const char* label;
    QString CorpRecord::*field;
    const char* column; // of fz_pb_CorpLogin: the box takes no more than it holds
};
// The order here is the order of the rows in the window. Each name must be unique, because Box()
// finds a box by its object name and ComOK_Click uses what it returns at once.
const CorpBox kBoxes[] = {
    {"TxtCorpName", "企业名称:", &CorpRecord::CorpName, "Corp_Name"},
    {"TxtCaption", "企业字号:", &CorpRecord::CorpCaption, "Corp_Caption"},
    {"Txtaddress", "企业地址:", &CorpRecord::CorpAddress, "Corp_address"},
    {"TxtCorporation", "法人代表:", &CorpRecord::Corporation, "Corporation"},
    {"TxttaxOn", "企业税号:", &CorpRecord::CorpTaxOn, "Corp_taxOn"},
    {"TxtBank", "开户银行:", &CorpRecord::CorpBank, "Corp_Bank"},
    {"TxtAccount", "企业帐号:", &CorpRecord::CorpAccount, "Corp_account"},
    {"TxtTel", "企业电话:", &CorpRecord::CorpTel, "Corp_Tel"},
    {"TxtEMail", "电子邮件:", &CorpRecord::CorpEMail, "Corp_EMail"},
    {"TxtDomain", "企业网址:", &CorpRecord::CorpDomain, "Corp_Domain"},
};
} // namespace

Frm_LoginCorp* Frm_LoginCorp::Instance(QMainWindow* main) {
    // Closing deletes the window (WA_DeleteOnClose), which turns this pointer null, so the next
    // call builds a new window with a fresh reading. While one is open it is returned as it is,
    // and main is not used.
    static QPointer<Frm_LoginCorp> instance;
    if (!instance) instance = new Frm_LoginCorp(main);
    return instance;
}

Frm_LoginCorp::Frm_LoginCorp(QMainWindow* main) : QWidget(nullptr, Qt::Window), main_(main) {
    setObjectName(QStringLiteral("Frm_LoginCorp"));
    setWindowTitle(QStringLiteral("使用单位注册"));
    setWindowIcon(BZIco());
    setAttribute(Qt::WA_DeleteOnClose);
    controls::TalmiroText::DllRegisterServer();
    auto* grid = new QGridLayout(this);
    // The record as stored now, never as the desk read it at login: another desk's change since then
    // shows, and the save is judged against it.
    CorpRecord record = CurrentCorp();
    Guarded(this, QStringLiteral("读取失败！"), [&] {
        if (App().CnServer)
            if (const std::optional<CorpRecord> stored = ReadCorpLogin(*App().CnServer)) record = *stored;
    });
    // With no connection or no stored row, record still holds CurrentCorp(), and that is then what
    // the save is judged against.
    read_ = record;
    int row = 0;
    for (const CorpBox& b : kBoxes) {
        auto* box = qobject_cast<controls::KXText*>(
            controls::ControlFactory::Create(QStringLiteral("TalmiroText.KXText"), this));
        box->setObjectName(QLatin1String(b.name));
        // The schema shipped with the program gives every column; the same length on both engines.
        if (const auto column =
                database::schemaColumn(QStringLiteral("fz_pb_CorpLogin"), QLatin1String(b.column)))
            box->setMaxLength(column->length);
        box->setText(record.*b.field);
        grid->addWidget(new QLabel(QString::fromUtf8(b.label), this), row, 0);
        grid->addWidget(box, row++, 1, 1, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("澄榆科技网址："), this), row, 0);
    auto* link = new WebLink(App().AboutDomain, this);
    link->setObjectName(QStringLiteral("LabWz"));
    grid->addWidget(link, row++, 1, 1, 3);
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("ComOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Cmdcancel"));
    grid->addWidget(ok, row, 2);
    grid->addWidget(cancel, row, 3);
    connect(ok, &QPushButton::clicked, this, &Frm_LoginCorp::ComOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

controls::KXText* Frm_LoginCorp::Box(const QString& name) const {
    return findChild<controls::KXText*>(name);
}

void Frm_LoginCorp::ComOK_Click() {
    CorpRecord record;
    for (const CorpBox& b : kBoxes)
        record.*b.field = Box(QLatin1String(b.name))->Text();
    QString clash;
    if (!Guarded(this, {QStringLiteral("数据存储失败！"), ServerTransactions()}, [&] {
            try {
                SaveCorpLogin(*App().CnServer, record, read_);
            } catch (const CorpChangedElsewhere& e) {
                // The clash is caught inside the guarded work, so it does not count as a storage
                // failure; its text is carried out to be shown once the work has ended.
                clash = e.Description;
                // Example: a box was read as A and the user typed B. If A is still stored, B stays
                // in the box; if another desk has stored C, the box shows C.
                for (const CorpBox& b : kBoxes)
                    if (!db::KeepsTyping(record.*b.field, read_.*b.field, e.stored.*b.field,
                                         db::PanelColumn::Text))
                        Box(QLatin1String(b.name))->setText(e.stored.*b.field);
                // This must follow the loop, which still needs the old reading to tell who changed
                // what. Without it the next save would be judged against the outdated record
                // again.
                read_ = e.stored;
            }
        }))
        return;
    if (!clash.isEmpty()) {
        // Nothing was written; the window shows what is stored now, keeping what the user typed
        // wherever nobody else changed it, and a save from here is judged against that reading.
        ui::MsgBox(clash, ui::Icon::Warning, QStringLiteral("系统提示"), ui::Buttons::Ok, ui::AnswerOk, this);
        return;
    }
    ui::MsgBox(QStringLiteral("信息设置成功!"), ui::Icon::Information, QStringLiteral("系统提示"),
               ui::Buttons::Ok, ui::AnswerOk, this);
    close();
}

void Frm_LoginCorp::closeEvent(QCloseEvent* event) {
    // The menu entry is checked while the window is open, so closing has to clear it; main_ is
    // null if the main window has gone first.
    if (main_)
        if (auto* item = main_->findChild<QAction*>(QStringLiteral("Med_Set_LoginCorp")))
            item->setChecked(false);
    QWidget::closeEvent(event);
}

} // namespace shell
