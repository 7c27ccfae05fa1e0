#pragma once

#include "platform/db/Condition.h"

#include <QDialog>
#include <QList>
#include <optional>

namespace controls {
class KXQuery;
}

namespace shell {

// "请选择查询条件": the query-condition builder with OK and cancel. OK closes the dialog with the condition
// and its sentence; cancel, Esc and the close box close it without one.
class Frm_QueryA : public QDialog {
    Q_OBJECT
public:
    explicit Frm_QueryA(QWidget* parent = nullptr);
    controls::KXQuery* KXQuery1() const { return query_; }
    void Command3_Click();
    void Command4_Click();
    // The condition OK took; nothing before OK.
    const std::optional<db::Condition>& Result() const { return result_; }

    // One searchable field, as callers register them.
    struct Field {
        QString label, name, type, comboN, comboStr;
    };
    // The callers' protocol in one call: a new dialog, "无" and the fields, the date format and today's date
    // unless keepDateDefaults, shown modally. The condition (its sentence in text) after OK, nothing after a
    // cancel of any kind. OK with no row filled gives an empty condition.
    static std::optional<db::Condition> Ask(QWidget* parent, const QList<Field>& fields,
                                            bool keepDateDefaults = false);

private:
    controls::KXQuery* query_;
    std::optional<db::Condition> result_;
};

} // namespace shell
