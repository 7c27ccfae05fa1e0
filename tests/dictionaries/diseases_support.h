/*
 * Seeds a server database for the disease window and gives tests the handles to drive it. SetUp
 * runs the base fixture first, then sets session values in App() and inserts classes, disease
 * types and departments through cn(), and last the diseases, whose class, department and type
 * columns hold codes of those earlier rows. A test then calls open() for the window and passes it
 * to addRow, while typeList looks in the main window for the type list's subwindow by name.
 */
#pragma once

// The disease dictionary's fixture, shared by its window tests and its tests through a real X server.
#include "DictionaryWindowTest.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/Frm_ZdCheckBz.h"

#include <QMdiSubWindow>
#include <QTest>
#include <tuple>

namespace diseasetest {

using dictionaries::CodeListWindowA;
using dictionaries::Frm_ZdCheckBz;
using shell::App;

// A fresh server database with a class tree, two departments, three disease types and four diseases, a
// settings database with the shipped layouts, and every message box answered and recorded.
class DiseaseWindowTest : public dicttest::DictionaryWindowTest {
protected:
    void SetUp() override {
        DictionaryWindowTest::SetUp();
        App().SysManName = QStringLiteral("管理员");
        App().ServerDate = QStringLiteral("2026-01-05");
        // Later than the 09:00 and 09:30 stamps that disease() writes, so the seeded rows lie in
        // the past of this session time.
        App().ServerDateTime = QStringLiteral("2026-01-05 10:00:00");
        putClass(QStringLiteral("1"), QStringLiteral("疾病"), QStringLiteral("0"), QStringLiteral("JB"));
        putClass(QStringLiteral("10001"), QStringLiteral("内科疾病"), QStringLiteral("1"),
                 QStringLiteral("NK"));
        putClass(QStringLiteral("10002"), QStringLiteral("外科-普外"), QStringLiteral("1"),
                 QStringLiteral("WK"));
        // A class code begins with its parent's code: 100020001 lies under 10002, which lies under
        // the root 1. Keep this when adding classes, since the list filter for 10002 is expected
        // to show both.
        putClass(QStringLiteral("100020001"), QStringLiteral("结石"), QStringLiteral("10002"),
                 QStringLiteral("JS"));
        // The first entry names std::tuple and so fixes the element type as three const char*; the
        // braced entries convert to it. The pinyin is bound twice, as py and as input_id.
        for (const auto& [code, name, py] :
             {std::tuple{"01", "慢性病", "MXB"}, {"02", "需随访", "XSF"}, {"03", "生活方式", "SHFS"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_ch_zdCheckBzType (Item_type_id, Item_type, py, input_id) "
                               "VALUES (?, ?, ?, ?)"),
                {QLatin1String(code), QString::fromUtf8(name), QLatin1String(py), QLatin1String(py)});
        for (const auto& [code, name, py] :
             {std::tuple{"10000001", "内科", "NK"}, {"10000002", "外科", "WK"}})
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_office (office_id, office_name, office_sort_id, py, "
                               "input_id) VALUES (?, ?, '1', ?, ?)"),
                {QLatin1String(code), QString::fromUtf8(name), QLatin1String(py), QLatin1String(py)});
        // The last argument differs from disease to disease (1, 2, 0), so each check state a flag
        // can hold occurs in the list.
        disease(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("高血压"),
                QStringLiteral("GXY"), QStringLiteral("10000001"), QStringLiteral("1"));
        disease(QStringLiteral("10002"), QStringLiteral("10000002"), QStringLiteral("胆囊炎"),
                QStringLiteral("DNY"), QStringLiteral("10000002"), QStringLiteral("2"));
        disease(QStringLiteral("100020001"), QStringLiteral("10000003"), QStringLiteral("胆囊结石"),
                QStringLiteral("DNJS"), QStringLiteral("10000002"), QStringLiteral("0"));
    }

    void putClass(const QString& code, const QString& name, const QString& parent, const QString& py) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, wb, "
                           "Account_No) VALUES (?, ?, ?, ?, '', 1)"),
            {code, name, parent, py});
    }
    // The flag fills both id_level and Log_out, and the type is fixed at '01'. The two long texts
    // are built from the name: 高血压 gets 高血压的建议 in Jy_info and 高血压的解释 in Zj_info.
    void disease(const QString& cls, const QString& code, const QString& name, const QString& py,
                 const QString& office, const QString& flag) {
        cn().Execute(
            QStringLiteral(
                "INSERT INTO fz_ch_checkBz (class_id, item_id, item_name, py, item_office, item_type_id, "
                "Jy_info, Zj_info, id_level, Log_out, Reg_oper, Reg_date, Up_oper, Up_date) VALUES (?, "
                "?, ?, ?, ?, '01', ?, ?, ?, ?, '6385', '2026-01-05 09:00:00', '6385', "
                "'2026-01-05 09:30:00')"),
            {cls, code, name, py, office, name + QStringLiteral("的建议"), name + QStringLiteral("的解释"),
             flag.toInt(), flag.toInt()});
    }

    Frm_ZdCheckBz* open() {
        // The base class must be named here, because this open() hides the base template of the
        // same name.
        return DictionaryWindowTest::open<Frm_ZdCheckBz>(QStringLiteral("Med_ZdCheckBz"),
                                                         QStringLiteral("Frm_ZdCheckBz"));
    }
    // 添加 clicked, the new row's editor closed: the row added.
    static int addRow(Frm_ZdCheckBz* w) {
        QTest::mouseClick(w->Button(QStringLiteral("cmdAdd")), Qt::LeftButton);
        // Read while the added row is still the current one, before its editor is closed.
        const int row = w->GridData()->Row();
        w->GridData()->FinishEditing(true);
        return row;
    }
    // Returns null when no such subwindow is open, and also when its widget is of another class.
    CodeListWindowA* typeList() {
        QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_ZdCheckBzType"));
        if (!sub) return nullptr;
        QTest::qWait(0); // the list loads once it stands in its place
        return qobject_cast<CodeListWindowA*>(sub->widget());
    }
    // Searches the children at every depth and returns null if none has that object name and type.
    static controls::KXComboBoxGridA* combo(QWidget* w, const char* name) {
        return w->findChild<controls::KXComboBoxGridA*>(QLatin1String(name));
    }
};

} // namespace diseasetest
