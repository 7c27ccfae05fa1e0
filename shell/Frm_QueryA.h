#pragma once

#include <QDialog>
#include <QList>

namespace controls {
class KXQuery;
}

namespace shell {

// "请选择查询条件": the query-condition builder with OK and cancel. OK leaves the condition in QueryWhere,
// its sentence in QueryText and sets QueryOk; cancel and the close box clear QueryOk and touch nothing else.
class Frm_QueryA : public QDialog {
    Q_OBJECT
public:
    explicit Frm_QueryA(QWidget* parent = nullptr);
    controls::KXQuery* KXQuery1() const { return query_; }
    void Command3_Click();
    void Command4_Click();

    // One searchable field, as callers register them.
    struct Field {
        QString label, name, type, comboN, comboStr;
    };
    // The callers' protocol in one call: a new dialog, "无" and the fields, QueryWhere emptied, the date
    // format and today's date unless keepDateDefaults, shown modally. Returns QueryOk.
    static bool Ask(QWidget* parent, const QList<Field>& fields, bool keepDateDefaults = false);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    controls::KXQuery* query_;
};

} // namespace shell
