#include "results/CheckJLRules.h"

#include "platform/db/Error.h"
#include "platform/db/Transactions.h"
#include "platform/ui/VbText.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <stdexcept>

namespace results {

namespace {

QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Null counts as empty.
QString code(const QVariant& v) {
    return text(v).trimmed();
}

// An order's recipe_source: its examination record made, or not (yet, or again after a rebuild).
const QString kClaimed = QStringLiteral("1");
const QString kUnclaimed = QStringLiteral("0");

} // namespace

const QString& CheckJLRules::LookupSql() {
    static const QString sql = QStringLiteral(
        "SELECT UserId, out_id, bar_id, Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
        "check_marital_id, check_marital, NL, recipe_typeName, recipe_source, remark, Check_id, Check_Over, "
        "CheckValue_id, CheckValue_Caption, Check_ZJ, Check_jy, Check_JY1, Check_oper, Check_oper_id, "
        "payout_oper, payout_oper_id, Ask_oper_id, Ask_oper FROM fz_Ch_view_OutCheckTable "
        "WHERE out_id = ? OR bar_id = ? ORDER BY UserId");
    return sql;
}

void CheckJLRules::OpenNumber(db::Connection& cn, const QString& outId, std::unique_ptr<db::Recordset>& rs) {
    QString sql = LookupSql();
    sql.replace(QStringLiteral("WHERE out_id = ? OR bar_id = ?"), QStringLiteral("WHERE out_id = ?"));
    rs = std::make_unique<db::Recordset>();
    rs->Open(cn, sql, {outId});
    if (rs->RecordCount() > 0) rs->MoveFirst();
}

CheckJLRules::Found CheckJLRules::Lookup(db::Connection& cn, const QString& typed,
                                         std::unique_ptr<db::Recordset>& rs) {
    const QString number = typed.trimmed();
    rs = std::make_unique<db::Recordset>();
    rs->Open(cn, LookupSql(), {number, typed});
    if (rs->RecordCount() == 0) return Found::None;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (text(rs->Value(QStringLiteral("out_id"))) == number) return Found::One;
    if (rs->RecordCount() > 1) return Found::Several;
    rs->MoveFirst();
    return Found::One;
}

std::vector<CheckJLRules::NewLine> CheckJLRules::LinesFor(const QVariant& sex, const QVariant& marital,
                                                          const std::vector<OrderedItem>& items) {
    std::vector<NewLine> out;
    const QString G = code(sex), M = code(marital);
    const bool male = G.isEmpty() || G == u"0";
    const bool female = G == u"1";
    if (!male && !female) return out;
    for (const OrderedItem& i : items) {
        const QString g = code(i.gender), m = code(i.marital);
        if (!(m.isEmpty() || M.isEmpty() || m == M)) continue;
        if (!(g.isEmpty() || g == (male ? u"0" : u"1"))) continue;
        out.push_back({i.itemId.trimmed(), text(male ? i.maxM : i.maxW), text(male ? i.minM : i.minW)});
    }
    return out;
}

CheckJLRules::Created CheckJLRules::CreateRecord(db::Connection& cn, quint8& level, const QString& outId,
                                                 const QVariant& outIdAsReturned, const QVariant& sex,
                                                 const QVariant& marital, const Who& who) {
    Created result = Created::Created;
    shell::InTransaction(cn, level, [&] {
        // Nothing more is stored under a user deleted since the login.
        services::HoldSessionUser(cn);
        // The claim comes first: a second workstation finds the order taken and writes nothing.
        const int claimed = cn.Execute(QStringLiteral("UPDATE fz_med_out SET recipe_source = ? "
                                                      "WHERE out_id = ? AND COALESCE(recipe_source, ?) <> ?"),
                                       {kClaimed, outId, db::EmptyText, kClaimed});
        if (claimed == 0) {
            result = Created::ClaimedElsewhere;
            return;
        }
        if (claimed != 1)
            throw db::Error(
                db::ErrItemNotFound,
                QStringLiteral("体检号 %1 对应多个体检登记，请在登记查询中核对后再录入。").arg(outId),
                QStringLiteral("CheckJLRules"));
        // A record made elsewhere whose order was never marked (or marked again as new): it is that
        // record the lookup shows; the claim stays, so the order reads as made from now on.
        if (cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = ?"), {outId})
                .toInt() > 0) {
            result = Created::ClaimedElsewhere;
            return;
        }
        std::vector<OrderedItem> items;
        db::Recordset rs;
        rs.Open(cn,
                QStringLiteral("SELECT out_id, item_id, value_max_M, value_min_M, value_max_W, value_min_W, "
                               "check_gender_id, check_marital_id FROM fz_ch_View_CheckItemOut "
                               "WHERE out_id = ? ORDER BY out_id, class_id, item_type_id, item_id"),
                {outId});
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                items.push_back(
                    {text(rs.Value(QStringLiteral("item_id"))), rs.Value(QStringLiteral("check_gender_id")),
                     rs.Value(QStringLiteral("check_marital_id")), rs.Value(QStringLiteral("value_max_M")),
                     rs.Value(QStringLiteral("value_min_M")), rs.Value(QStringLiteral("value_max_W")),
                     rs.Value(QStringLiteral("value_min_W"))});
        const std::vector<NewLine> lines = LinesFor(sex, marital, items);
        // The examination items as read are still listed, and held against a delete until the commit.
        QStringList itemIds;
        for (const NewLine& l : lines)
            itemIds << l.itemId;
        services::HoldListed(cn, services::listed::CheckItem(), itemIds);
        // The counter once the items are held: a record waiting on an item another desk holds keeps no
        // other desk from the counter.
        const QString checkId =
            shell::GetNextId(cn, QStringLiteral("fz_ch_CheckTable_Max_Id"), QStringLiteral("MAX_id"));
        for (const NewLine& l : lines)
            cn.Execute(
                QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, value_max, "
                               "value_min) VALUES (?, ?, ?, ?, ?)"),
                {checkId, outId, l.itemId, l.valueMax, l.valueMin});
        cn.Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_office_id, payout_office, "
                           "payout_oper_id, payout_oper, payout_time) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {checkId, text(outIdAsReturned), who.officeId, who.officeName, who.operId, who.operName,
             db::SaveTime(cn)});
    });
    return result;
}

CheckJLRules::Rebuilt CheckJLRules::RebuildRecord(db::Connection& cn, quint8& level, const QString& outId) {
    Rebuilt result = Rebuilt::Rebuilt;
    shell::InTransaction(cn, level, [&] {
        services::HoldSessionUser(cn);
        // Read again inside the transaction, under the lock a submit takes: a window that shows a stale
        // record, or a submit finishing at this moment, never has its finished results deleted.
        QSqlQuery q = cn.exec(QStringLiteral("SELECT Check_Over FROM fz_ch_CheckTable WHERE out_id = ?") +
                                  cn.dialect().forUpdate(),
                              {outId});
        while (q.next())
            if (code(q.value(0)) == u"1") {
                result = Rebuilt::Finished;
                return;
            }
        cn.Execute(QStringLiteral("DELETE FROM fz_ch_checkTable_Ledger WHERE out_id = ?"), {outId});
        cn.Execute(QStringLiteral("DELETE FROM fz_ch_CheckTable WHERE out_id = ?"), {outId});
        cn.Execute(QStringLiteral("UPDATE fz_med_out SET recipe_source = ? WHERE out_id = ?"),
                   {kUnclaimed, outId});
    });
    return result;
}

void CheckJLRules::AddItemValue(db::Connection& cn, const QString& value, const QString& itemId,
                                const QString& user) {
    AddItemValues(cn, {{itemId, value}}, user);
}

void CheckJLRules::AddItemValues(db::Connection& cn, const std::vector<std::pair<QString, QString>>& values,
                                 const QString& user) {
    // Each pair once, in the order given; an empty value is nothing to learn.
    std::vector<std::pair<QString, QString>> pairs;
    for (const auto& v : values)
        if (!v.second.isEmpty() && std::find(pairs.begin(), pairs.end(), v) == pairs.end())
            pairs.push_back(v);
    if (pairs.empty()) return;
    // In one order on every desk: two pages learning the same values wait for each other, never in a cycle.
    std::sort(pairs.begin(), pairs.end());
    // The pair is unique: a value another desk is learning at this moment is waited for and then left as it
    // is, so the picker never lists one value twice. Several pairs a statement.
    const QString now = cn.dialect().nowText();
    const QString row = QStringLiteral("?, ?, ?, ?, %1, ?, %1").arg(now);
    const int per = cn.dialect().rowsPerStatement(5);
    for (size_t at = 0; at < pairs.size(); at += size_t(per)) {
        const int n = int(std::min(pairs.size() - at, size_t(per)));
        QVariantList bound;
        for (size_t i = at; i < at + size_t(n); ++i)
            bound << pairs[i].first << pairs[i].second << db::EmptyText << user << user;
        cn.Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, py, reg_oper, reg_date, "
                           "up_oper, up_date) VALUES %1 ON CONFLICT (item_id, item_value) DO NOTHING")
                .arg(db::Connection::repeatedRows(row, n)),
            bound);
    }
}

QString CheckJLRules::ShownValue(const QVariant& checkFlag, const QVariant& deviceValue,
                                 const QVariant& itemValue, const QVariant& itemSpec) {
    if (text(checkFlag) == u"1") return text(itemValue);
    if (!text(deviceValue).isEmpty()) return text(deviceValue);
    if (!text(itemValue).isEmpty()) return text(itemValue);
    return text(itemSpec);
}

std::optional<double> CheckJLRules::NumberAtStart(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?\s*(\d+\.?\d*|\.\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return std::nullopt;
    try {
        return ui::Val(text);
    } catch (const std::overflow_error&) {
        // Beyond what a number holds: no result to judge, never 0 and so below every range.
        return std::nullopt;
    }
}

CheckJLRules::RowWrites CheckJLRules::RangeCheck(const RowCells& row, Column changed) {
    if (changed == Column::Proposed) {
        RowWrites w = RangeCheck(row, Column::Value);
        w.done.reset();
        return w;
    }
    RowWrites w;
    auto number = [](const QString& t) { return NumberAtStart(t).value_or(0.0); };
    const QString memo = row.memo.trimmed(), maxInfo = row.maxInfo.trimmed(), minInfo = row.minInfo.trimmed();
    // The hint of the side the value is on goes into an empty memo or over the other side's hint.
    auto hintOfSide = [&](const QString& hint, const QString& otherHint) {
        if (!hint.trimmed().isEmpty() && (memo.isEmpty() || (!otherHint.isEmpty() && memo == otherHint)))
            w.memo = hint;
    };
    if (changed == Column::Abnormal || changed == Column::Value) {
        if (row.abnormal == 1) w.done = 1;
        if (!row.value.trimmed().isEmpty() || changed == Column::Value) {
            const double up = number(row.valueMax), low = number(row.valueMin);
            const std::optional<double> v = NumberAtStart(row.value);
            enum class Side { Unjudged, Within, Above, Below } side = Side::Unjudged;
            if (up != 0 && v)
                side = *v > up ? Side::Above : *v < low ? Side::Below : Side::Within;
            else if (up == 0 && low != 0 && v)
                // A range with a lower limit only: values below it are low, nothing is high.
                side = *v < low ? Side::Below : Side::Within;
            if (side == Side::Above) {
                w.high = 1, w.low = 0, w.abnormal = 1;
                hintOfSide(row.maxInfo, minInfo);
            } else if (side == Side::Below) {
                w.high = 0, w.low = 1, w.abnormal = 1;
                hintOfSide(row.minInfo, maxInfo);
            } else if (side == Side::Within && changed == Column::Value) {
                // A value typed back into the range takes the marks of an earlier value with it, and a memo
                // that is one of the row's hints; a memo of the doctor's own stays.
                if (row.abnormal == 1) w.abnormal = 0;
                if (row.high == 1) w.high = 0;
                if (row.low == 1) w.low = 0;
                if (!memo.isEmpty() && (memo == maxInfo || memo == minInfo)) w.memo = QString();
            }
            w.done = 1;
        }
    } else if (changed == Column::High && row.high == 1) {
        w.low = 0, w.done = 1, w.abnormal = 1;
        const QString hint = row.maxInfo.trimmed();
        if (!hint.isEmpty() && (row.memo.trimmed().isEmpty() || row.memo.trimmed() == row.minInfo.trimmed()))
            w.memo = hint;
    } else if (changed == Column::Low && row.low == 1) {
        w.high = 0, w.done = 1, w.abnormal = 1;
        const QString hint = row.minInfo.trimmed();
        if (!hint.isEmpty() && (row.memo.trimmed().isEmpty() || row.memo.trimmed() == row.maxInfo.trimmed()))
            w.memo = hint;
    }
    // The last step reads the row as the steps before left it.
    if (changed == Column::Abnormal && w.abnormal.value_or(row.abnormal) != 1) {
        QString memo = w.memo.value_or(row.memo);
        if (row.high == 1 && memo.trimmed() == row.maxInfo.trimmed()) memo.clear();
        if (row.low == 1 && memo.trimmed() == row.minInfo.trimmed()) memo.clear();
        if (memo != w.memo.value_or(row.memo)) w.memo = memo;
        w.high = 0, w.low = 0;
    }
    return w;
}

CheckJLRules::KeyAction CheckJLRules::PickerKey(int key, bool shift, int caret, int length, bool listOpen) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An open list takes its highlighted value.
        return listOpen ? KeyAction::Pass : KeyAction::Next;
    case Qt::Key_Escape:
        return KeyAction::Drop;
    case Qt::Key_Right:
        return caret >= length ? KeyAction::Next : KeyAction::Pass;
    case Qt::Key_Left:
        return caret == 0 ? KeyAction::Next : KeyAction::Pass;
    case Qt::Key_Up:
        // An open list moves its highlight.
        return listOpen ? KeyAction::Pass : KeyAction::Next;
    case Qt::Key_Down:
        if (shift) return KeyAction::Next;
        return listOpen ? KeyAction::Pass : KeyAction::OpenList;
    default:
        return KeyAction::Pass;
    }
}

} // namespace results
