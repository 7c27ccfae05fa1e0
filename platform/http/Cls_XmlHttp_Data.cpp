/*
 * Sends one SQL statement per HTTP POST and turns the outcome into a fault value and a text for
 * the user. The select, update, insert and test senders all go through exchange, which posts the
 * statement, checks the reply text, has doc_ parse it and reads the status before the table. Once
 * a reply is in, fault_ is set ahead of the steps that may fail, so an early return or an
 * exception leaves the matching fault behind. Http_Fault_Text builds its message from fault_ only
 * when asked.
 */
#include "platform/http/Cls_XmlHttp_Data.h"

#include "platform/http/SqlText.h"
#include "platform/ui/TextCut.h"

#include <limits>

namespace http {

namespace {
// A size as the user reads it, in whole MB (KB below one MB).
QString sizeText(qint64 bytes) {
    constexpr qint64 kb = 1024, mb = 1024 * 1024;
    // Adding one less than the unit rounds up: 1048577 bytes reads as 2 MB, and 1 byte as 1 KB.
    if (bytes >= mb) return QStringLiteral("%1 MB").arg((bytes + mb - 1) / mb);
    return QStringLiteral("%1 KB").arg((bytes + kb - 1) / kb);
}
} // namespace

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
    // Reading stops at the first character that is no digit: " 12 rows" gives 12, "-5" gives -5
    // and "rows" gives 0.
    const QString t = rowCount_.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool any = false;
    // isDigit also accepts digits of other scripts; the bound of 128 keeps them out, so the
    // subtraction below yields 0 to 9.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        any = true;
        value = value * 10 + (t[i].unicode() - u'0');
        // Tested after each digit, this stops a long number before qint64 can overflow. It lets
        // 2147483648 through because -2147483648 fits an int; the range test after the sign is
        // applied rejects the positive one.
        if (value > qint64(std::numeric_limits<int>::max()) + 1) return 0;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return 0;
    return int(value);
}

bool Cls_XmlHttp_Data::XmlHttpConnet() {
    // Passing false leaves the table of an earlier select readable after a connection test.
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
    // This object can be destroyed during the post. The local copy keeps the flag itself alive,
    // and no member may be touched after the post until the flag has been checked.
    const std::shared_ptr<bool> alive = alive_;
    const bool answered = request_.OpenHttp_Post(url, body, reply);
    if (!*alive) return false; // the client went with its window while it waited
    if (!answered) {
        fault_ = request_.LastFault();
        connectState_ = false;
        replyText_.clear();
        return false;
    }
    connectState_ = true;
    replyText_ = reply;
    status_.clear();
    rowCount_.clear();
    error_.clear();
    // A NUL or bytes that decode to no character make the reply unreadable, as a text that does not parse.
    fault_ = Fault::Unreadable;
    if (reply.contains(QChar(u'\0')) || reply.contains(QChar::ReplacementCharacter) || !doc_.loadXML(reply))
        return false;
    // A status part that throws leaves the reply as not understood.
    fault_ = Fault::UnknownStatus;
    // Without back_info this returns false and the status stays empty, which the next line maps to
    // UnknownStatus; a select then throws in Data_Table_Recordset.
    doc_.Data_Info_Value(status_, rowCount_, error_);
    fault_ = status_ == u"ok" ? Fault::None : status_ == u"error" ? Fault::Refused : Fault::UnknownStatus;
    // A refused select comes here too, so the rows of the previous select are dropped.
    if (select) doc_.Data_Table_Recordset();
    return true;
}

QString Cls_XmlHttp_Data::Http_Fault_Text() const {
    switch (fault_) {
    case Fault::None:
        return {};
    case Fault::Refused:
        return error_;
    case Fault::UnknownStatus:
        if (status_.trimmed().isEmpty())
            return QStringLiteral("外部系统的回复中没有状态（bata_info），不知道这条语句是否已执行。"
                                  "请与外部系统的管理员联系。");
        return QStringLiteral("外部系统回复的状态“%1”无法识别（应为 ok 或 error），不知道这条语句是否已执行。"
                              "请与外部系统的管理员联系。")
            .arg(ui::LeftChars(status_, 40));
    case Fault::Unreadable:
        return QStringLiteral("外部系统的回复无法读取（不是约定的格式，或含有无法识别的字符）。"
                              "请与外部系统的管理员联系。");
    case Fault::Unreachable:
        return QStringLiteral("连不上外部系统的服务。请检查网络和服务地址，确认外部系统的服务已启动后再试。");
    case Fault::AnswerLost:
        return QStringLiteral("请求已发出，但外部系统未回复便断开了连接，这条语句可能已执行。");
    case Fault::Incomplete:
        return QStringLiteral(
            "外部系统的回复不完整：只收到一部分，连接就断开了。请稍后再试；仍不行请检查网络，"
            "或与外部系统的管理员联系。");
    case Fault::TooLarge:
        return QStringLiteral("外部系统的回复超过 %1，已拒收，没有读取。请缩小查询范围后再试。")
            .arg(sizeText(Cls_MsXmlhttp::ReplyMostBytes()));
    case Fault::TimedOut:
        // Adding 999 rounds up to whole seconds: a limit of 1500 ms would read as 2.
        return QStringLiteral("外部系统在 %1 秒内没有回复。请确认外部系统正常后再试。")
            .arg((Cls_MsXmlhttp::ReplyLimitMs() + 999) / 1000);
    case Fault::BadStatus:
        return QStringLiteral(
                   "外部系统回复了错误状态（HTTP %1）。请稍后再试；仍不行请与外部系统的管理员联系。")
            .arg(request_.LastStatus());
    case Fault::Busy:
        return QStringLiteral("上一个请求还在等待外部系统的回复，这次没有发送。请等它结束后再试。");
    case Fault::Aborted:
        return QStringLiteral("等待外部系统的回复时已中止。");
    }
    return {};
}

} // namespace http
