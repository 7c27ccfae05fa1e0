#pragma once

#include "platform/http/Cls_MsXmlhttp.h"
#include "platform/http/Cls_XmlDoc.h"

#include <QString>
#include <memory>

namespace http {

// The client of the external system's SQL-over-HTTP service: one statement per request, the reply's status,
// row count, error text and rows kept for the caller. Senders return false when no readable reply came in
// time; true means the service answered, and Http_Data_Info tells whether the statement was carried out.
class Cls_XmlHttp_Data {
public:
    Cls_XmlHttp_Data();
    ~Cls_XmlHttp_Data();
    Cls_XmlHttp_Data(const Cls_XmlHttp_Data&) = delete;
    Cls_XmlHttp_Data& operator=(const Cls_XmlHttp_Data&) = delete;

    bool Connect_State() const { return connectState_; }
    // Connection test: the fixed test statement sent as a select.
    bool XmlHttpConnet();
    // Throws ReplyError when the reply has no status part.
    bool HttpOpenSelect();
    bool Data_Table_Rows(int vIndex) { return doc_.Data_Table_Rows(vIndex); }
    QString Data_Table_Rows_Value(int vIndex) const { return doc_.Data_Table_Rows_Value(vIndex); }
    bool HttpOpenUpdate();
    bool HttpOpenInsert();
    // Ends a request that waits for its reply: its sender returns false at once.
    void Abort() { request_.Abort(); }
    bool Waiting() const { return request_.Strate_Play(); }

    QString ServerUserID() const { return user_; }
    void setServerUserID(const QString& v) { user_ = v; }
    QString ServerPassword() const { return password_; }
    void setServerPassword(const QString& v) { password_ = v; }
    QString HttpUrl() const { return url_; }
    void setHttpUrl(const QString& v) { url_ = v; }
    QString CommandText() const { return command_; }
    void setCommandText(const QString& v) { command_ = v; }

    QString GetHttpText() const { return replyText_; }
    static QString URLEncode(const QString& strURL);
    bool Http_Data_Info() const { return status_ == u"ok"; }
    // The number at the start of the row count text; 0 when there is none or it leaves the 32-bit range.
    int Http_Row_Count() const;
    QString Http_Error_Info() const { return error_; }

    // Why the last exchange did not end in a statement carried out.
    using Fault = http::Fault;
    Fault Http_Fault() const { return fault_; }
    // The last exchange's fault as the user reads it: what happened and what to do, in Chinese (the service's
    // own text for a refusal); empty when the statement was carried out.
    QString Http_Fault_Text() const;
    // A reply came that the program does not understand (not the service's XML, a status neither "ok" nor
    // "error", or longer than any the service owes): neither the network nor a refused login is to blame, and
    // Http_Fault_Text says so.
    bool Http_Not_Understood() const {
        return fault_ == Fault::Unreadable || fault_ == Fault::UnknownStatus || fault_ == Fault::TooLarge;
    }
    // The fault ended a request only after the whole reply limit: a service that does not answer.
    bool Http_Waited_Out() const { return fault_ == Fault::TimedOut || fault_ == Fault::BadStatus; }

    // The statement of the connection test.
    static QString TestStatement();

private:
    bool exchange(const char* sqlType, const QString& statement, bool select);

    Cls_MsXmlhttp request_;
    Cls_XmlDoc doc_;
    QString user_, password_, url_, command_;
    QString replyText_, status_, rowCount_, error_;
    bool connectState_ = false;
    Fault fault_ = Fault::None;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // false once the client is gone
};

} // namespace http
