#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>

namespace testdb {

// The locale a workstation and a server set up in Chinese speak in.
inline const char* const kChineseLocale = "zh_CN.UTF-8";

// A PostgreSQL server of the test program's own that speaks Chinese, as a server made in a Chinese locale
// does (lc_messages zh_CN.UTF-8): a throw-away cluster that scripts/pg-test-cluster starts at the first call,
// with its database and login (params), stopped by StopChineseServer. `why` says what kept it from
// starting (the locale or the server's message translations missing: scripts/install-deps installs both).
struct ChineseServer {
    db::ConnectParams params;
    QString why;
};
const ChineseServer& ChineseSpeakingServer();
// Stops it, if it was started; the test program calls it once at its end.
void StopChineseServer();

// The desk speaks Chinese while it lives, as a workstation set up in Chinese does: its messages (libpq's own
// texts among them) come in Chinese. ok() false, with why(), when the machine lacks the locale.
class ChineseDesk {
public:
    ChineseDesk();
    ~ChineseDesk();
    ChineseDesk(const ChineseDesk&) = delete;
    ChineseDesk& operator=(const ChineseDesk&) = delete;

    bool ok() const { return ok_; }
    QString why() const;

private:
    bool ok_ = false;
    QByteArray messages_; // LC_MESSAGES before
    QByteArray language_; // LANGUAGE before
    bool hadLanguage_ = false;
};

} // namespace testdb
