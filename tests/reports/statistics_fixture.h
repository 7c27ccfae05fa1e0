#pragma once
// The statistics fixture: two departments, two items, two diseases, a class, and seven examinations of
// March 2025 and its edges: client "01" twice for one examinee (at the range's last second too), "010"
// beginning with "01", "02", one without a client and two outside the range; an unsaved line and a disease
// two departments recorded; two clients of one name.
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>
#include <tuple>
#include <utility>

namespace statistics {

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

class Filler {
public:
    explicit Filler(db::Connection& cn) : cn_(cn) {}
    db::Connection& cn() { return cn_; }
    void fill() {
        for (const auto& [id, name] : {std::pair{"K1", "内科"}, {"K2", "外科"}})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name) VALUES (?, ?)"),
                         {u8(id), u8(name)});
        for (const auto& [id, name, office] : {std::tuple{"A1", "血压", "K1"}, {"A2", "外科检查", "K2"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_name, item_office) "
                               "VALUES ('1', ?, ?, ?)"),
                {u8(id), u8(name), u8(office)});
        for (const auto& [id, name] : {std::pair{"D1", "高血压"}, {"D2", "脂肪肝"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, item_office) "
                               "VALUES ('1', ?, ?, 'K1')"),
                {u8(id), u8(name)});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, Account_No) "
                           "VALUES ('1', '项目', '0', 1)"));
        // Two clients of one name.
        for (const auto& [id, name] : {std::pair{"01", "一厂"}, {"010", "一厂"}, {"02", "二中"}})
            cn().Execute(QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) "
                                        "VALUES (?, ?, ?, '')"),
                         {u8(id), u8(name), u8(id)});
        // Examinations: "01" twice for one examinee, at the range's last moment too; "010" begins with "01";
        // one without client; two outside the range.
        exam("1", "01", "张三", "2025-03-10 09:00:00");
        exam("2", "01", "张三", "2025-03-31 23:59:59");
        exam("3", "010", "李四", "2025-03-15 08:00:00");
        exam("4", "02", "王五", "2025-03-15 08:00:00");
        exam("5", {}, "赵六", "2025-03-15 08:00:00");
        exam("6", "01", "钱七", "2025-04-01 00:00:00");
        exam("7", "01", "孙八", "2025-02-28 23:00:00");
        line("1", "A1", "1");
        line("1", "A2", "0"); // not saved
        line("2", "A1", "1");
        line("3", "A1", "1");
        line("3", "A2", "1");
        line("4", "A2", "1");
        line("5", "A1", "1");
        line("6", "A1", "1");
        line("7", "A1", "1");
        disease("1", "K1", "D1");
        disease("1", "K2", "D1"); // one disease recorded by two departments
        disease("2", "K1", "D1");
        disease("3", "K1", "D2");
        disease("4", "K1", "D2");
    }
    void exam(const char* out, const QVariant& client, const char* buyer, const char* time) {
        const QVariant c = client.isNull() ? QVariant() : QVariant(u8(client.toByteArray().constData()));
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Info_id, Client_id, Buyer, CheckSex, "
                                    "payout_time) VALUES (?, ?, ?, ?, '男', ?)"),
                     {u8(out), u8(out), c, u8(buyer), u8(time)});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time) VALUES (?, ?, ?)"),
            {QStringLiteral("C") + u8(out), u8(out), u8(time)});
    }
    void line(const char* out, const char* item, const char* flag) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, check_flag) "
                           "VALUES (?, ?, ?, ?)"),
            {QStringLiteral("C") + u8(out), u8(out), u8(item), u8(flag)});
    }
    void disease(const char* out, const char* office, const char* item) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, "
                           "item_id) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("C") + u8(out), u8(out), u8(office), u8(item)});
    }

private:
    db::Connection& cn_;
};

inline void Fill(db::Connection& cn) {
    Filler(cn).fill();
}

} // namespace statistics
