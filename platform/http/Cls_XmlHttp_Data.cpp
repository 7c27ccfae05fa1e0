#include "platform/http/Cls_XmlHttp_Data.h"

#include "platform/http/SqlText.h"

#include <limits>

namespace http {

Cls_XmlHttp_Data::Cls_XmlHttp_Data() = default;

Cls_XmlHttp_Data::~Cls_XmlHttp_Data() {
    *alive_ = false;
}

QString Cls_XmlHttp_Data::TestStatement() {
    return QStringLiteral("select sysid,Admin_Id from t_s_sys_admin where sysid=1 ");
}

QString Cls_XmlHttp_Data::URLEncode(const QString& strURL) {
    return http::URLEncode(strURL);
}

int Cls_XmlHttp_Data::Http_Row_Count() const {
    const QString t = rowCount_.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool any = false;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        any = true;
        value = value * 10 + (t[i].unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1) return 0;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return 0;
    return int(value);
}

bool Cls_XmlHttp_Data::XmlHttpConnet() {
    return exchange("select", TestStatement(), false);
}

bool Cls_XmlHttp_Data::HttpOpenSelect() {
    return exchange("select", command_, true);
}

bool Cls_XmlHttp_Data::HttpOpenUpdate() {
    return exchange("Update", command_, false);
}

bool Cls_XmlHttp_Data::HttpOpenInsert() {
    return exchange("Insert", command_, false);
}

bool Cls_XmlHttp_Data::exchange(const char* sqlType, const QString& statement, bool select) {
    const QString url = url_ + QStringLiteral("?sqltype=") + QLatin1String(sqlType);
    // User and password travel as typed: the service reads them so.
    const QString body = QStringLiteral("user=") + user_ + QStringLiteral("&pwd=") + password_ +
                         QStringLiteral("&sqlstr=") + http::URLEncode(statement);
    QString reply;
    const std::shared_ptr<bool> alive = alive_;
    const bool answered = request_.OpenHttp_Post(url, body, reply);
    if (!*alive) return false; // the client went with its window while it waited
    if (!answered) {
        connectState_ = false;
        replyText_.clear();
        return false;
    }
    connectState_ = true;
    replyText_ = reply;
    status_.clear();
    rowCount_.clear();
    error_.clear();
    if (!doc_.loadXML(reply)) return false;
    doc_.Data_Info_Value(status_, rowCount_, error_);
    if (select) doc_.Data_Table_Recordset();
    return true;
}

} // namespace http
