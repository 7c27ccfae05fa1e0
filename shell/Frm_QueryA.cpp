/*
 * Wraps the query builder control in a modal dialog and turns the user's choice into an optional
 * condition. Ask is the whole path in one call: it builds the dialog, registers the fields, sets
 * the date defaults, runs the dialog and returns what Command3_Click stored in result_. A caller
 * can tell a cancel, which gives no value, from an OK with nothing filled in, which gives an empty
 * condition.
 */
#include "shell/Frm_QueryA.h"

#include "controls/frame/ControlFactory.h"
#include "controls/query/KXQuery.h"
#include "controls/query/TalmiroQuery.h"
#include "platform/ui/Twips.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowLook.h"

#include <QPushButton>

namespace shell {

Frm_QueryA::Frm_QueryA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_QueryA"));
    setWindowTitle(QStringLiteral("请选择查询条件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowIcon(BZIco());
    FixedAndCentred(this, QSize(ui::TwipsToPixels(8565), ui::TwipsToPixels(5925)));
    controls::TalmiroQuery::DllRegisterServer();
    query_ = qobject_cast<controls::KXQuery*>(
        controls::ControlFactory::Create(QStringLiteral("TalmiroQuery.KXQuery"), this));
    query_->setObjectName(QStringLiteral("KXQuery1"));
    query_->setGeometry(0, 0, ui::TwipsToPixels(8595), ui::TwipsToPixels(5955));
    if (parent) query_->setMdiMainName(parent->window());
    // The query control covers the whole dialog. Both buttons are created after it and so lie
    // above it; created earlier they would be hidden beneath it.
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("Command3"));
    ok->setGeometry(ui::TwipsToPixels(2100), ui::TwipsToPixels(4440), ui::TwipsToPixels(1215),
                    ui::TwipsToPixels(375));
    auto* cancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cancel->setObjectName(QStringLiteral("Command4"));
    cancel->setGeometry(ui::TwipsToPixels(3900), ui::TwipsToPixels(4440), ui::TwipsToPixels(1095),
                        ui::TwipsToPixels(375));
    connect(ok, &QPushButton::clicked, this, &Frm_QueryA::Command3_Click);
    connect(cancel, &QPushButton::clicked, this, &Frm_QueryA::Command4_Click);
}

void Frm_QueryA::Command3_Click() {
    // A value the builder refuses keeps the dialog open with the message.
    Guarded(this, QStringLiteral("错误！"), [this] {
        // The result is stored before accept(), so a throw here skips the closing and leaves
        // result_ as it was.
        result_ = query_->YesQueryRelation();
        accept();
    });
}

void Frm_QueryA::Command4_Click() {
    reject();
}

std::optional<db::Condition> Frm_QueryA::Ask(QWidget* parent, const QList<Field>& fields,
                                             bool keepDateDefaults) {
    Frm_QueryA dialog(parent);
    controls::KXQuery* q = dialog.KXQuery1();
    q->AddItem(QStringLiteral("无"), QString(), QString(), QString(), QString());
    for (const Field& f : fields)
        q->AddItem(f.label, f.name, f.type, f.comboN, f.comboStr);
    if (!keepDateDefaults) {
        q->setDateFormat(QStringLiteral("YYYYMMDD"));
        // The text must be a date alone: " 2024-03-05 " is trimmed and read as 5 March 2024, while
        // a time after the date would give an invalid QDate.
        q->setToDate(QDate::fromString(App().ServerDate.trimmed(), QStringLiteral("yyyy-MM-dd")));
    }
    // Esc and the close box reject the dialog as cancel does; only OK accepts it.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Result();
}

} // namespace shell
