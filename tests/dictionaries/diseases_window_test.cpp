// The disease dictionary and the disease type list, driven offscreen on every engine.
#include "support/TestDb.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/query/KXQuery.h"
#include "controls/treeview/KXTreeView.h"
#include "database/Provision.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/Frm_ZdCheckBz.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace dictionaries;
using shell::App;

namespace {

QString cellOf(grid::FlexGrid* g, int row, const char* key) {
    return g->TextMatrix(row, g->ColIndex(QLatin1String(key)));
}

// A fresh server database with a class tree, two departments, three disease types and four diseases, a
// settings database with the shipped layouts, and every message box answered and recorded.
class DiseaseWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().ManageName = QStringLiteral("示范");
        App().AppPath = settingsDir_.path();
        App().SysManId = QStringLiteral("6385");
        App().SysManName = QStringLiteral("管理员");
        App().ServerDate = QStringLiteral("2026-01-05");
        App().ServerDateTime = QStringLiteral("2026-01-05 10:00:00");
        db::ConnectParams p =
            db::ConnectParams::sqliteFile(settingsDir_.filePath(QStringLiteral("ASysSetup.db")));
        p.createIfMissing = true;
        App().CnASysSetup = std::make_unique<db::Connection>();
        App().CnASysSetup->Open(p);
        database::createSettingsDatabase(*App().CnASysSetup);
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(answer_);
        });
        putClass(QStringLiteral("1"), QStringLiteral("疾病"), QStringLiteral("0"), QStringLiteral("JB"));
        putClass(QStringLiteral("10001"), QStringLiteral("内科疾病"), QStringLiteral("1"),
                 QStringLiteral("NK"));
        putClass(QStringLiteral("10002"), QStringLiteral("外科-普外"), QStringLiteral("1"),
                 QStringLiteral("WK"));
        putClass(QStringLiteral("100020001"), QStringLiteral("结石"), QStringLiteral("10002"),
                 QStringLiteral("JS"));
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
        disease(QStringLiteral("10001"), QStringLiteral("10000001"), QStringLiteral("高血压"),
                QStringLiteral("GXY"), QStringLiteral("10000001"), QStringLiteral("1"));
        disease(QStringLiteral("10002"), QStringLiteral("10000002"), QStringLiteral("胆囊炎"),
                QStringLiteral("DNY"), QStringLiteral("10000002"), QStringLiteral("2"));
        disease(QStringLiteral("100020001"), QStringLiteral("10000003"), QStringLiteral("胆囊结石"),
                QStringLiteral("DNJS"), QStringLiteral("10000002"), QStringLiteral("0"));
    }
    void TearDown() override {
        App().AppExiting = true;
        main_.reset();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }

    void putClass(const QString& code, const QString& name, const QString& parent, const QString& py) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, py, wb, "
                           "Account_No) VALUES (?, ?, ?, ?, '', 1)"),
            {code, name, parent, py});
    }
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

    shell::Mdi_Main& main() {
        if (!main_) {
            RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            QApplication::setActiveWindow(main_.get());
            shell::SetAllRight(cn(), *main_);
        }
        return *main_;
    }
    Frm_ZdCheckBz* open() {
        main().InvokeMenu(QStringLiteral("Med_ZdCheckBz"));
        QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_ZdCheckBz"));
        return sub ? qobject_cast<Frm_ZdCheckBz*>(sub->widget()) : nullptr;
    }
    CodeListWindowA* typeList() {
        QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_ZdCheckBzType"));
        if (!sub) return nullptr;
        QTest::qWait(0); // the list loads once it stands in its place
        return qobject_cast<CodeListWindowA*>(sub->widget());
    }
    static QStringList codesShown(Frm_ZdCheckBz* w) {
        grid::FlexGrid* g = w->GridData();
        QStringList out;
        for (int r = 3; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, 1).isEmpty()) out << cellOf(g, r, "item_id");
        return out;
    }
    static controls::KXComboBoxGridA* combo(QWidget* w, const char* name) {
        return w->findChild<controls::KXComboBoxGridA*>(QLatin1String(name));
    }
    QStringList texts() const {
        QStringList out;
        for (const ui::Message& m : messages_)
            out << m.text;
        return out;
    }

    QTemporaryDir settingsDir_;
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::Answer answer_ = ui::AnswerOk;
    ui::MsgBoxHook previous_;
};

// The window with its editing state reachable, as the commands set it.
class EditingDiseaseWindow : public Frm_ZdCheckBz {
public:
    using Frm_ZdCheckBz::Frm_ZdCheckBz;
    void SetEditMode(bool value) { editMode_ = value; }
    void SetAddMode(bool value) { addMode_ = value; }
};

TEST_P(DiseaseWindowTest, OpensWithTheFirstClassItsDiseasesAndTheDockedPanel) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("示范疾病字典-诊断结论与建议"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("Med_ZdCheckBz"))->isChecked());
    EXPECT_EQ(w->TreItem()->ItemIdValue(), QStringLiteral("1"));
    EXPECT_EQ(codesShown(w), (QStringList{QStringLiteral("10000001"), QStringLiteral("10000002"),
                                          QStringLiteral("10000003")}));
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral(" 1"));
    // The department by name, its code in the hidden column 2; the type by name beside its code.
    EXPECT_EQ(g->ColIndex(QStringLiteral("item_officeID")), 2);
    EXPECT_TRUE(g->ColHidden(2));
    EXPECT_EQ(cellOf(g, 4, "item_office"), QStringLiteral("外科"));
    EXPECT_EQ(cellOf(g, 4, "item_officeID"), QStringLiteral("10000002"));
    EXPECT_EQ(cellOf(g, 4, "item_type"), QStringLiteral("慢性病"));
    EXPECT_EQ(cellOf(g, 4, "Jy_info"), QStringLiteral("胆囊炎的建议"));
    // A flag is ticked exactly when it holds 1; 2 and 0 show no mark.
    const int level = g->ColIndex(QStringLiteral("id_level")), use = g->ColIndex(QStringLiteral("Log_out"));
    const int states[] = {int(grid::flexChecked), 0, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->Cell(grid::flexcpChecked, 3 + i, level).toInt(), states[i]) << i;
        EXPECT_EQ(g->Cell(grid::flexcpChecked, 3 + i, use).toInt(), states[i]) << i;
    }
    // The panel lies under the grid, below its split bar, and stays shown.
    EXPECT_TRUE(w->PanelShown());
    QWidget* split = w->findChild<QWidget*>(QStringLiteral("ContSplitBar"));
    ASSERT_NE(split, nullptr);
    EXPECT_LE(g->geometry().bottom(), split->geometry().top());
    EXPECT_LE(split->geometry().bottom(), w->ContItem()->geometry().top());
    EXPECT_EQ(w->ContItem()->geometry().bottom(), w->cont_pa()->height() - 1);
    // The lookups: departments and types each one list for panel box and overlay.
    EXPECT_EQ(w->ListOf(QStringLiteral("TxtItem_office")), w->ListOf(QStringLiteral("Txtitem_officeA")));
    EXPECT_EQ(w->ListOf(QStringLiteral("Txtitem_type")), w->ListOf(QStringLiteral("Txtitem_typeA")));
    EXPECT_NE(w->ListOf(QStringLiteral("Txtretail_unitA")), w->ListOf(QStringLiteral("Txtsmall_unitA")));
    EXPECT_EQ(w->ListOf(QStringLiteral("Txt_CheckSexA"))->FieldName(0), QStringLiteral("名称"));
    EXPECT_EQ(combo(w, "Txtitem_typeA")->GridColWidth(), QStringLiteral("1500;600;600;"));
    EXPECT_EQ(combo(w, "TxtLog_out")->GridColWidth(), QStringLiteral("1800;600;"));
    EXPECT_EQ(w->TxtItemId()->GridColWidth(), QStringLiteral("3500;600;"));
    EXPECT_EQ(w->TxtItemId()->MaxLength(), 12);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(DiseaseWindowTest, SelectionFillsThePanelAndTheListsFollowTheNames) {
    EditingDiseaseWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    g->SetRow(4);
    EXPECT_EQ(w.Box(QStringLiteral("Txtitem_name"))->text(), QStringLiteral("胆囊炎"));
    EXPECT_EQ(w.Box(QStringLiteral("Txtitem_id"))->text(), QStringLiteral("10000002"));
    EXPECT_EQ(w.Box(QStringLiteral("TxtClassId"))->text(), QStringLiteral("10002"));
    EXPECT_EQ(w.Box(QStringLiteral("TxtUp_oper"))->text(),
              QStringLiteral("6385-") + cellOf(g, 4, "Up_operName"));
    EXPECT_EQ(w.TxtJy_info()->toPlainText(), QStringLiteral("胆囊炎的建议"));
    EXPECT_EQ(combo(&w, "TxtLog_out")->Value(), QStringLiteral("注 销"));
    EXPECT_EQ(combo(&w, "TxtItem_office")->Value(), QStringLiteral("外科"));
    // The department box's name filters the one department list, which the overlay shares.
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_officeA"))->RecordCount(), 1);
    g->SetRow(3);
    EXPECT_EQ(combo(&w, "TxtLog_out")->Value(), QStringLiteral("使 用"));
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_officeA"))->Text(QStringLiteral("编码")),
              QStringLiteral("10000001"));
    // A name that matches nothing shows the whole list.
    combo(&w, "TxtItem_office")->setText(QStringLiteral("'%"));
    EXPECT_EQ(w.ListOf(QStringLiteral("Txtitem_officeA"))->RecordCount(), 2);
    // A header row leaves the panel as it was.
    w.ContItmeShowValue(2);
    EXPECT_EQ(w.Box(QStringLiteral("Txtitem_name"))->text(), QStringLiteral("高血压"));

    // The advice reaches the row only while editing or adding, as plain text, and marks it.
    w.TxtJy_info()->setHtml(QStringLiteral("<b>多</b>运动"));
    EXPECT_EQ(cellOf(g, 3, "Jy_info"), QStringLiteral("高血压的建议"));
    EXPECT_EQ(g->TextMatrix(3, 0), QString());
    w.SetEditMode(true);
    w.TxtZj_info()->setHtml(QStringLiteral("<i>血压</i>高"));
    EXPECT_EQ(cellOf(g, 3, "Zj_info"), QStringLiteral("血压高"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    // Showing a row writes nothing back.
    g->SetTextMatrix(4, 0, QString());
    w.ContItmeShowValue(4);
    EXPECT_EQ(g->TextMatrix(4, 0), QString());
}

TEST_P(DiseaseWindowTest, PanelCodeStopsAtSevenAndThePinyinFollowsAChangedName) {
    Frm_ZdCheckBz* w = open();
    ASSERT_NE(w, nullptr);
    QLineEdit* code = w->Box(QStringLiteral("Txtitem_id"));
    code->setText(QStringLiteral("1000000"));
    code->setFocus();
    code->setCursorPosition(7);
    QTest::keyClick(code, Qt::Key_5);
    EXPECT_EQ(code->text(), QStringLiteral("1000000"));
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text(), QStringLiteral("100000"));
    QLineEdit* name = w->Box(QStringLiteral("Txtitem_name"));
    QLineEdit* py = w->Box(QStringLiteral("Txtpy"));
    py->setText(QStringLiteral("MINE"));
    name->setFocus();
    py->setFocus();
    EXPECT_EQ(py->text(), QStringLiteral("MINE"));
    name->setFocus();
    name->setText(QStringLiteral("胃炎"));
    py->setFocus();
    EXPECT_EQ(py->text(), QStringLiteral("WY"));
}

TEST_P(DiseaseWindowTest, NodeClickByState) {
    EditingDiseaseWindow w(nullptr, shell::FrameTraits{});
    grid::FlexGrid* g = w.GridData();
    // Browsing: the panel takes the class and the list follows it.
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(codesShown(&w), (QStringList{QStringLiteral("10000002"), QStringLiteral("10000003")}));
    EXPECT_EQ(w.Box(QStringLiteral("TxtClassId"))->text(), QStringLiteral("10002"));
    EXPECT_EQ(w.Box(QStringLiteral("TxtItemClass"))->text(), QStringLiteral("外科-普外-WK"));
    // Editing a listed row: its class cells take the node (the name before the first "-"), the list stays.
    w.SetEditMode(true);
    g->SetRow(4);
    w.TreItem()->SelectedItem(QStringLiteral("10002"));
    w.TreItem_NodeClick();
    EXPECT_EQ(cellOf(g, 4, "class_id"), QStringLiteral("10002"));
    EXPECT_EQ(cellOf(g, 4, "class_name"), QStringLiteral("外科"));
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("-"));
    EXPECT_EQ(codesShown(&w).size(), 2);
    // Adding: the list is refiltered and the added rows go.
    w.SetEditMode(false);
    w.SetAddMode(true);
    g->SetRows(g->Rows() + 1);
    w.TreItem()->SelectedItem(QStringLiteral("1"));
    w.TreItem_NodeClick();
    EXPECT_EQ(codesShown(&w).size(), 3);
    EXPECT_EQ(g->Rows(), 6);
}

INSTANTIATE_TEST_SUITE_P(Engines, DiseaseWindowTest, ::testing::ValuesIn(testdb::engines()),
                         testdb::EngineName());

} // namespace
