#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace organisation {

// The rules of the user rights window without its widgets: the two trees' statements, the user a node of
// the user tree stands for, the stored rights of a user and their save.
class UserRightRules {
public:
    // Areas and users, parents first.
    static QString UserTreeSql();
    // The rights catalogue, parents first.
    static QString RightTreeSql();
    // The user code a node id of the user tree stands for ("U" + code); an area's node is no user: "".
    static QString UserOfNode(const QString& nodeId);
    // The rights stored for the user: right code → held.
    static QHash<QString, bool> StoredRights(db::Connection& cn, const QString& userCode);

    struct Right {
        QString itemNo, caption;
        bool held = false;
    };
    // Replaces every stored right of the user with the rights given, in one transaction counted in
    // transLevel, the user's row held (services::StalePick naming the user as userName, the name box's
    // text, when no user has the code any more); on an error every level is rolled back, transLevel is 0
    // and the error goes on.
    static void Save(db::Connection& cn, const QString& userCode, const QList<Right>& rights,
                     quint8& transLevel, const QString& userName = {});
    // Whether `who` may set the password of `userCode`: an administrator's only by an administrator.
    static bool MaySetPassword(db::Connection& cn, const QString& who, const QString& userCode);
};

} // namespace organisation
