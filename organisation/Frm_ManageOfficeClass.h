#pragma once

#include "dictionaries/Frm_ItemClass.h"

#include <QString>

class QWidget;

namespace organisation {

// The area tree editor as a class-tree editor: fz_pb_office_sort without an area of its own, a caption
// without the centre's name, a fixed size, the pinyin following the names, and a delete refused while the
// area is the top, has children, is the system area or files a department, a user or an item class.
dictionaries::ClassEditorConfig ManageOfficeClassConfig();

// "区域管理": opened modally by the person lists' area trees, never from a menu.
class Frm_ManageOfficeClass : public dictionaries::Frm_ItemClass {
    Q_OBJECT
public:
    explicit Frm_ManageOfficeClass(QWidget* parent = nullptr);
};

// The person lists' tree caption command: the area editor loaded afresh on the area code, shown modally;
// returns when it has closed.
void OpenAreaEditor(QWidget* caller, const QString& areaCode);

} // namespace organisation
