#pragma once

#include "dictionaries/TreePanelConfig.h"

#include <QString>
#include <functional>

class QWidget;

namespace db {
class Connection;
}

namespace organisation {

// A person list under the area tree: the areas of fz_pb_office_sort, the caption opening the area editor, a
// node naming its area, rows keyed by UserId, no panel.
dictionaries::TreePanelConfig AreaPersonList(const QString& windowName, const QString& caption,
                                             const QString& layoutForm);

// What every person list writes of a row's names: the name, cut to newNameLength on a new row and to 50 on
// a stored one, the short code (12) and the pinyin (20).
QList<dictionaries::SaveColumn> PersonNameColumns(const QString& name, int newNameLength = 50);

// The person-list window over the users: "用户管理" (with the stop mark), or the older list "单位员工管理"
// (without it, the users' notes cut at 25 characters, an empty department pick emptying the code).
dictionaries::TreePanelConfig ManageUserConfig(bool older = false);

// The staff window "单位员工管理": the older user list over the staff view, with its own layout rows, the
// running number with its leading blank and the caption "药简码查询(F5)" on its caption bar.
dictionaries::TreePanelConfig ManageWorkmanConfig();

// The area editor the person lists' tree caption opens on the selected area code: OpenAreaEditor unless
// another is set. None set: nothing opens, the tree is read again.
using AreaEditor = std::function<void(QWidget* window, const QString& areaCode)>;
void SetAreaEditor(AreaEditor editor);
const AreaEditor& CurrentAreaEditor();

// The department list of the person lists' department editor, and its columns: opened over the name or
// the code, it writes both; emptyPickEmptiesCode as the window's rule for a picked department without a
// name (the user window writes its code, the older lists none).
dictionaries::LookupList OfficeLookup();
QList<dictionaries::OverlayColumn> OfficeOverlayColumns(bool emptyPickEmptiesCode);

// The message of a write refused for lack of the administrator's right.
QString RefusedText();
// The message of a save that gives a user or group a code another one has: what to do, no engine text.
QString UserCodeTaken();

// The check a save or delete of users runs inside its transaction, before and after its writes: only an
// administrator (a user whose code is an administrator code) may give an administrator code, or change,
// stop or delete a user who holds one; and no write leaves no administrator able to log in (not stopped,
// with a password) where one was before. A refusal throws dictionaries::Refused. `currentUser` names who
// writes, read at each save.
std::function<void(db::Connection&, bool after)> AdministratorCheck(std::function<QString()> currentUser);

} // namespace organisation
