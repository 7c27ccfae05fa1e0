#include "registration/RegistrationSave.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VbText.h"
#include "shell/Mdl_Main.h"

#include <QSqlError>
#include <QSqlQuery>

namespace registration {

namespace {

// The old runtime's "type mismatch": a text that should be a number.
constexpr int kTypeMismatch = 13;

db::Error failure(int number, const QString& description) {
    return db::Error(number, description, QStringLiteral("RegistrationSave"));
}

// How a failure names a line: by its grid number when it has one.
QString lineName(const RegistrationOrder::Line& line, const QString& cell) {
    return line.row > 0 ? QStringLiteral("第%1行%2").arg(line.row).arg(cell) : cell;
}

void run(db::Connection& cn, RegistrationSave::Prepared* prepared, const QString& sql,
         const QVariantList& params) {
    if (prepared)
        prepared->Execute(sql, params);
    else
        cn.Execute(sql, params);
}

} // namespace

RegistrationSave::Prepared::Prepared(db::Connection& cn) : cn_(cn) {}

RegistrationSave::Prepared::~Prepared() = default;

void RegistrationSave::Prepared::Execute(const QString& sql, const QVariantList& params) {
    for (const QVariant& v : params)
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(u'\0')))
            throw db::Error(db::ErrBadArgument, QStringLiteral("数据中含有不允许的空字符(NUL)。"),
                            QStringLiteral("Connection"));
    std::shared_ptr<QSqlQuery>& q = queries_[sql];
    if (!q) {
        auto fresh = std::make_shared<QSqlQuery>(cn_.database());
        if (!fresh->prepare(sql)) throw db::Error::fromSql(fresh->lastError(), QStringLiteral("Connection"));
        q = fresh;
    }
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, params.at(i));
    if (!q->exec()) throw db::Error::fromSql(q->lastError(), QStringLiteral("Connection"));
}

double RegistrationSave::Number(const QString& text, const QString& what) {
    const std::optional<double> v = ui::ReadNumber(text);
    if (!v) throw failure(kTypeMismatch, QStringLiteral("%1不是有效的数字：%2").arg(what, text));
    return *v;
}

void RegistrationSave::CheckAmounts(const QList<RegistrationOrder::Line>& lines, const QString& totCount,
                                    const QString& retailTotal, const QString& gatheringTotal) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        RegistrationOrder::Line line = lines.at(i);
        if (line.itemId.trimmed().isEmpty()) continue;
        if (line.row <= 0) line.row = int(i) + 1;
        Number(line.quantity, lineName(line, QStringLiteral("数量")));
        Number(line.retailPrice, lineName(line, QStringLiteral("定价")));
        Number(line.gatheringPrice, lineName(line, QStringLiteral("收费价")));
    }
    Number(totCount, QStringLiteral("项目数量"));
    Number(retailTotal, QStringLiteral("体检金额"));
    Number(gatheringTotal, QStringLiteral("收费金额"));
}

double RegistrationSave::Age(const QString& text, const QString& what) {
    return text.trimmed().isEmpty() ? 0.0 : Number(text, what);
}

RegistrationSave::FeeItem RegistrationSave::LookUpItem(db::Connection& cn, const QString& code) {
    db::Recordset rs;
    rs.Open(cn,
            QStringLiteral("SELECT item_id, item_name, retail_unit, buy_price, trade_price FROM "
                           "fz_pb_itemmain_view_itemclass WHERE item_id = ? ORDER BY class_id"),
            {code});
    if (rs.RecordCount() == 0)
        throw failure(db::ErrNoCurrentRecord, QStringLiteral("No fee item has the code %1.").arg(code));
    rs.MoveFirst();
    FeeItem item;
    item.id = rs.Text(QStringLiteral("item_id"));
    item.name = rs.Text(QStringLiteral("item_name"));
    // A line always has a unit: an item stored without one gives the empty text.
    item.unit = rs.Text(QStringLiteral("retail_unit"));
    if (item.unit.isNull()) item.unit = db::EmptyText;
    item.buyPrice = rs.Value(QStringLiteral("buy_price")).toDouble();
    item.tradePrice = rs.Value(QStringLiteral("trade_price")).toDouble();
    return item;
}

void RegistrationSave::InsertLine(db::Connection& cn, const QString& outId, const FeeItem& item,
                                  const RegistrationOrder::Line& line, Prepared* prepared) {
    const double quantity = Number(line.quantity, lineName(line, QStringLiteral("数量")));
    const double retail = Number(line.retailPrice, lineName(line, QStringLiteral("定价")));
    const double gathering = Number(line.gatheringPrice, lineName(line, QStringLiteral("收费价")));
    run(cn, prepared,
        QStringLiteral(" insert into fz_med_out_ledger( out_id, item_id, item_name, item_spec,spec_id, "
                       " in_num, in_unit,buy_price, trade_price, retail_price,gathering_price ) values "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {outId, item.id, item.name, line.itemSpec, line.specId, quantity, item.unit, item.buyPrice,
         item.tradePrice, retail, gathering});
}

void RegistrationSave::InsertArchive(db::Connection& cn, const QString& infoId, const RegistrationOrder& o,
                                     const RegistrationAudit& a, Prepared* prepared) {
    run(cn, prepared,
        QStringLiteral(
            "insert into fz_ao_info(Info_id, Client_id,Client_Name,Buyer, "
            "payout_office_id,payout_office,payout_oper_id,payout_oper,payout_time,"
            "check_gender_id,CheckSex,check_marital_id,check_marital, NL, Gzdw, SFZNo, DZ, Tel, "
            "MoveTel,Remark ) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {infoId,     o.clientId, o.clientName, o.buyer,   a.officeId,    a.officeName,  a.userCode,
         a.userName, a.time,     o.sexCode,    o.sexText, o.maritalCode, o.maritalText, Age(o.age),
         o.gzdw,     o.sfzNo,    o.dz,         o.tel,     o.moveTel,     o.remark});
}

void RegistrationSave::InsertHeader(db::Connection& cn, const Saved& ids, const RegistrationOrder& o,
                                    const RegistrationAudit& a, double buyTotal, double tradeTotal,
                                    Prepared* prepared) {
    const double count = Number(o.totCount, QStringLiteral("项目数量"));
    const double retail = Number(o.retailTotal, QStringLiteral("体检金额"));
    const double gathering = Number(o.gatheringTotal, QStringLiteral("收费金额"));
    run(cn, prepared,
        QStringLiteral(
            "insert into fz_med_out(out_id,Info_id,bar_id,vip_id,recipe_type,reg_type, "
            "Client_id,Client_Name,Buyer,Deliveryman, "
            "payout_office_id,payout_office,payout_oper_id,payout_oper,payout_time,check_time,"
            "remark,tot_count,buy_price_tot,trade_price_tot,retail_price_tot,gathering_price_tot,"
            "check_gender_id,CheckSex,check_marital_id,check_marital,"
            " NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId,Spec_id,Spec_Name ) values (?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)"),
        {ids.outId,     ids.infoId,    ids.barId,       o.vipId,       o.checkType, o.packageCode,
         o.clientId,    o.clientName,  o.buyer,         o.deliveryman, a.officeId,  a.officeName,
         a.userCode,    a.userName,    a.time,          o.checkDate,   o.remark,    count,
         buyTotal,      tradeTotal,    retail,          gathering,     o.sexCode,   o.sexText,
         o.maritalCode, o.maritalText, Age(o.age),      o.gzdw,        o.sfzNo,     o.dz,
         o.tel,         o.moveTel,     o.deliverymanId, o.specId,      o.specName});
}

RegistrationSave::Saved RegistrationSave::Save(db::Connection& cn, const RegistrationOrder& order,
                                               const RegistrationAudit& audit, bool typedBarCode,
                                               quint8& transLevel) {
    CheckAmounts(order.lines, order.totCount, order.retailTotal, order.gatheringTotal);
    Age(order.age);
    Saved saved;
    shell::InTransaction(cn, transLevel, [&] {
        saved.outId = shell::GetNextId(cn, QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id"));
        double buyTotal = 0, tradeTotal = 0;
        for (const RegistrationOrder::Line& line : order.lines) {
            const QString code = line.itemId.trimmed();
            if (code.isEmpty()) continue;
            const FeeItem item = LookUpItem(cn, code);
            InsertLine(cn, saved.outId, item, line);
            buyTotal += item.buyPrice;
            tradeTotal += item.tradePrice;
        }
        saved.infoId = order.infoId;
        if (saved.infoId.isEmpty()) {
            saved.infoId =
                shell::GetNextId(cn, QStringLiteral("fz_ao_info_max_id"), QStringLiteral("MAX_id"));
            InsertArchive(cn, saved.infoId, order, audit);
        }
        if (typedBarCode) {
            saved.barId = order.barCode;
        } else {
            saved.barId = shell::GetTableMaxId(cn, QStringLiteral("fz_med_out_barId"));
            if (saved.barId.isEmpty())
                throw failure(
                    db::ErrBadArgument,
                    QStringLiteral("The bar code counter fz_med_out_barId has outgrown its length."));
        }
        InsertHeader(cn, saved, order, audit, buyTotal, tradeTotal);
    });
    return saved;
}

} // namespace registration
