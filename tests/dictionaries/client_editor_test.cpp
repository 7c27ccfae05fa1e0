// The single-client editor: its rules on a database without a screen, and the window driven as a user does.
#include "DictionaryWindowTest.h"
#include "codelist_support.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "dictionaries/ClientRecordRules.h"
#include "dictionaries/Frm_ZdClient_B.h"
#include "platform/db/Error.h"
#include "shell/PyCode.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace dictionaries;
using dicttest::flush;

namespace {

const QStringList kBoxes{"Txt_supply_Id",    "Txt_supply_name",   "Txt_py",          "Txt_custom_id",
                         "Txt_linkman",      "Txt_tel",           "Txt_MoveTel",     "Txt_linkaddr",
                         "Txt_UnitProperty", "Txt_UnitManNumber", "Txt_BalanceType", "Txt_remark"};

class ClientEditorTest : public dicttest::WithMainWindow<codelisttest::CodeListDbTest> {
protected:
    ClientEditorTest() { settleAfterMenu_ = true; }
    void SetUp() override {
        CodeListDbTest::SetUp();
        // Two clients sharing a code, one other; every column the editor neither shows nor writes set.
        addClient(QStringLiteral("01"), QStringLiteral("第一机械厂"), QStringLiteral("企业"));
        addClient(QStringLiteral("02"), QStringLiteral("实验中学"), QStringLiteral("事业单位"));
        addClient(QStringLiteral("01"), QStringLiteral("第一机械厂分厂"), QStringLiteral("企业"));
        addRow(QStringLiteral("fz_pb_UnitProperty"), QStringLiteral("01"), QStringLiteral("企业"));
        addRow(QStringLiteral("fz_pb_UnitProperty"), QStringLiteral("02"), QStringLiteral("事业单位"));
        addRow(QStringLiteral("fz_pb_BalanceType"), QStringLiteral("01"), QStringLiteral("月结"));
    }
    void TearDown() override {
        if (window) window->close();
        flush();
        closeMain();
        flush();
        CodeListDbTest::TearDown();
    }
    db::Connection& rights() override { return server(); }

    void addClient(const QString& code, const QString& name, const QString& kind) {
        server().Execute(
            QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py, UnitProperty, "
                           "UnitManNumber, factory_fax, Corp_Bank, Number1, Bagman, UserManage) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, name, QStringLiteral("S") + code, GetPyCode(name), kind, 120, QStringLiteral("传真"),
             QStringLiteral("银行"), 5, QStringLiteral("业务员"), QStringLiteral("0001")});
    }
    QVariant stored(const QString& name, const QString& column) {
        return server().Scalar(QStringLiteral("SELECT %1 FROM fz_pb_client WHERE factory_name = ?")
                                   .arg(db::Dialect::checkedIdentifier(column)),
                               {name});
    }
    int clients(const QString& where = {}, const QVariantList& params = {}) {
        return count(QStringLiteral("fz_pb_client"), where, params);
    }

    Frm_ZdClient_B* openEditor() {
        window = open<Frm_ZdClient_B>(QStringLiteral("Med_ZdClient_B"), QStringLiteral("Frm_ZdClient_B"));
        if (window) window->Form_Load();
        return window;
    }
    void click(const char* button) { window->Button(QLatin1String(button))->click(); }
    QString text(const char* box) const { return window->FieldText(QLatin1String(box)); }
    void set(const char* box, const QString& value) { window->SetFieldText(QLatin1String(box), value); }
    // Picks the client of the code in the look-up box as the drop-down does, then leaves the box.
    void pick(const QString& name, const QString& code) {
        controls::KXComboBoxGridA* box = window->TxtItemId();
        emit box->GotFocus();
        box->setValue(name);
        box->setValueIndex(code);
        emit box->LostFocus();
    }
    // The state the strip and the fields show: true for browse.
    void expectState(bool browse) {
        EXPECT_EQ(window->Button(QStringLiteral("cmdAdd"))->isVisibleTo(window->Cont_ToolsBar()), browse);
        EXPECT_EQ(window->Button(QStringLiteral("cmdEdit"))->isVisibleTo(window->Cont_ToolsBar()), browse);
        EXPECT_EQ(window->Button(QStringLiteral("cmdUpdate"))->isVisibleTo(window->Cont_ToolsBar()), !browse);
        EXPECT_EQ(window->Button(QStringLiteral("cmdCancel"))->isVisibleTo(window->Cont_ToolsBar()), !browse);
        EXPECT_EQ(window->Button(QStringLiteral("cmdDelete"))->isEnabled(), browse);
        EXPECT_TRUE(window->Button(QStringLiteral("CmdExit"))->isVisibleTo(window->Cont_ToolsBar()));
        for (controls::Control* f : window->Fields()) {
            const auto* t = qobject_cast<controls::KXText*>(f);
            const auto* p = qobject_cast<controls::KXComboBoxGridA*>(f);
            EXPECT_EQ(t ? t->Enabled() : p->Enabled(), !browse) << f->objectName().toStdString();
        }
        EXPECT_TRUE(window->TxtItemId()->Enabled());
        EXPECT_TRUE(window->CmdOK()->isEnabled());
    }

    QPointer<Frm_ZdClient_B> window;
};

TEST_P(ClientEditorTest, RulesSaveTheTwelveTextsUncutAndThePersonsAsANumber) {
    ClientRecordRules rules(server());
    auto list = rules.OpenClients();
    ASSERT_EQ(list->RecordCount(), 3);
    quint8& level = shell::App().TransLevel;
    QStringList values;
    for (int i = 0; i < 12; ++i)
        values << QStringLiteral("值%1").arg(i);
    values[0] = QStringLiteral("03");
    values[1] = QStringLiteral("新单位");
    values[9] = QStringLiteral("12abc");
    rules.Save(*list, true, {}, values, level);
    EXPECT_EQ(level, 0);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("新单位"), QStringLiteral("UnitManNumber")).toDouble(), 12);
    const QStringList& columns = ClientRecordRules::RecordColumns();
    for (int i = 0; i < 12; ++i)
        if (i != 9) {
            EXPECT_EQ(stored(QStringLiteral("新单位"), columns.at(i)).toString(), values.at(i));
        }
    EXPECT_TRUE(stored(QStringLiteral("新单位"), QStringLiteral("UserManage")).isNull()); // no audit

    // A change by the key keeps the columns the editor does not write; an empty persons text stores 0.
    list->Requery();
    const QString key = stored(QStringLiteral("实验中学"), QStringLiteral("UserId")).toString();
    values[0] = QStringLiteral("02"); // its own code: "03" is the new client's
    values[1] = QStringLiteral("实验中学新名");
    values[9] = QString();
    rules.Save(*list, false, key, values, level);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("实验中学新名"), QStringLiteral("UnitManNumber")).toDouble(), 0);
    EXPECT_EQ(stored(QStringLiteral("实验中学新名"), QStringLiteral("Corp_Bank")).toString(),
              QStringLiteral("银行"));
    EXPECT_EQ(stored(QStringLiteral("实验中学新名"), QStringLiteral("Bagman")).toString(),
              QStringLiteral("业务员"));
    EXPECT_EQ(stored(QStringLiteral("实验中学新名"), QStringLiteral("UserManage")).toString(),
              QStringLiteral("0001"));

    // A change that finds no client fails, says why in the user's words, and writes nothing.
    values[1] = QStringLiteral("不该写入");
    const QString noneShown =
        QStringLiteral("还没有显示客户单位，无法修改！\n\r请先在“简码”中选择单位，按“确定”显示后再修改。");
    const struct {
        QString key, description;
    } missing[] = {
        {QString(), noneShown},
        {QStringLiteral("x"), noneShown},
        {QStringLiteral("999999"),
         QStringLiteral("客户单位“不该写入”（编码：02）已不在单位名录中，可能已被删除，未能保存！\n\r"
                        "请按“取消”，再在“简码”中重新查找该单位。")},
    };
    for (const auto& m : missing) {
        list->Requery();
        try {
            rules.Save(*list, false, m.key, values, level);
            ADD_FAILURE() << m.key.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, m.description) << m.key.toStdString();
        }
        EXPECT_EQ(level, 0);
    }
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("不该写入")}), 0);
    EXPECT_EQ(clients(), 4);

    // The delete takes the client of the key; one deleted meanwhile is gone already, as in the client list.
    // A key that names no client at all fails.
    rules.Delete(key, level);
    EXPECT_EQ(clients(), 3);
    EXPECT_NO_THROW(rules.Delete(key, level));
    for (const QString& none : {QString(), QStringLiteral("x")}) {
        try {
            rules.Delete(none, level);
            ADD_FAILURE() << none.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(
                e.Description,
                QStringLiteral(
                    "还没有显示客户单位，无法删除！\n\r请先在“简码”中选择单位，按“确定”显示后再删除。"));
        }
    }
    EXPECT_EQ(level, 0);
    EXPECT_EQ(clients(), 3);

    // The look-up by code is exact, a quote a plain character.
    list->Requery();
    list->SetFilter(ClientRecordRules::CodeFilter(QStringLiteral("01")));
    EXPECT_EQ(list->RecordCount(), 2);
    EXPECT_NO_THROW(list->SetFilter(ClientRecordRules::CodeFilter(QStringLiteral("0'1"))));
    EXPECT_EQ(list->RecordCount(), 0);
    list->SetFilter(ClientRecordRules::CodeFilter(QStringLiteral("  ")));
    EXPECT_EQ(list->RecordCount(), 3);
    auto lookup = rules.OpenLookup();
    EXPECT_EQ(lookup->RecordCount(), 3);
    EXPECT_GE(lookup->FieldIndex(QStringLiteral("拼音码")), 0);
    EXPECT_EQ(rules.OpenKinds()->RecordCount(), 2);
    EXPECT_EQ(rules.OpenBalanceTypes()->RecordCount(), 1);
}

// A save the database refuses leaves nothing pending in the open list: the next save writes its own
// client once, and the refused values are not carried down with it.
TEST_P(ClientEditorTest, ASaveTheDatabaseRefusesIsNotCarriedIntoTheNext) {
    testdb::refuseWrites(server(), QStringLiteral("refuse_client_insert"), QStringLiteral("fz_pb_client"),
                         QStringLiteral("INSERT"), QStringLiteral("NEW.factory_name"),
                         QStringLiteral("拒收单位"));
    testdb::refuseWrites(server(), QStringLiteral("refuse_client_update"), QStringLiteral("fz_pb_client"),
                         QStringLiteral("UPDATE"), QStringLiteral("NEW.factory_name"),
                         QStringLiteral("拒收单位"));
    ClientRecordRules rules(server());
    auto list = rules.OpenClients();
    quint8& level = shell::App().TransLevel;
    const auto values = [](const QString& code, const QString& name) {
        QStringList v;
        for (int i = 0; i < 12; ++i)
            v << QString();
        v[0] = code;
        v[1] = name;
        return v;
    };
    // Adding: the refused client, then a good one through the same open list.
    EXPECT_THROW(rules.Save(*list, true, {}, values(QStringLiteral("07"), QStringLiteral("拒收单位")), level),
                 std::exception);
    EXPECT_EQ(level, 0);
    rules.Save(*list, true, {}, values(QStringLiteral("08"), QStringLiteral("好单位")), level);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("好单位")}), 1);
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("拒收单位")}), 0);
    EXPECT_EQ(clients(), 4);

    // Changing: a refused change of one client, then a good change of another.
    list->Requery();
    const QString school = stored(QStringLiteral("实验中学"), QStringLiteral("UserId")).toString();
    const QString good = stored(QStringLiteral("好单位"), QStringLiteral("UserId")).toString();
    EXPECT_THROW(
        rules.Save(*list, false, school, values(QStringLiteral("02"), QStringLiteral("拒收单位")), level),
        std::exception);
    EXPECT_EQ(level, 0);
    rules.Save(*list, false, good, values(QStringLiteral("08"), QStringLiteral("好单位二")), level);
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("实验中学")}), 1);
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("好单位二")}), 1);
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("拒收单位")}), 0);
    EXPECT_EQ(clients(), 4);
}

TEST_P(ClientEditorTest, OpensEmptyLooksUpThePickedCodeAndShowsTheStates) {
    ASSERT_TRUE(openEditor());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("客户单位信息管理"));
    EXPECT_TRUE(main().MenuItem(QStringLiteral("Med_ZdClient_B"))->isChecked());
    EXPECT_EQ(main().MenuItem(QStringLiteral("Med_ZdClient_B"))->text(), QStringLiteral("建立单位"));
    EXPECT_EQ(main().CurrentToolStrip(), window->Cont_ToolsBar());
    QStringList names;
    for (controls::Control* f : window->Fields())
        names << f->objectName();
    EXPECT_EQ(names, kBoxes); // the tab order
    for (const QString& b : kBoxes)
        EXPECT_EQ(window->FieldText(b), QString());
    EXPECT_TRUE(window->KeptKey().isEmpty());
    expectState(true);

    // Nothing picked: the first client.
    window->CmdOK()->click();
    EXPECT_EQ(text("Txt_supply_name"), QStringLiteral("第一机械厂"));
    EXPECT_EQ(text("Txt_UnitManNumber"), QStringLiteral("120"));
    EXPECT_EQ(text("Txt_UnitProperty"), QStringLiteral("企业"));
    EXPECT_FALSE(window->KeptKey().isEmpty());

    // A picked client; then a typed name without a pick still looks up the code picked last.
    pick(QStringLiteral("实验中学"), QStringLiteral("02"));
    EXPECT_EQ(window->TxtItemId()->Tag(), QStringLiteral("02"));
    window->CmdOK()->click();
    EXPECT_EQ(text("Txt_supply_name"), QStringLiteral("实验中学"));
    EXPECT_EQ(text("Txt_supply_Id"), QStringLiteral("02"));
    EXPECT_EQ(text("Txt_custom_id"), QStringLiteral("S02"));
    window->TxtItemId()->setValue(QStringLiteral("第一"));
    window->CmdOK()->click();
    EXPECT_EQ(text("Txt_supply_name"), QStringLiteral("实验中学"));

    // A code no client has any more, and a code with a quote: empty fields, no message.
    pick(QStringLiteral("无"), QStringLiteral("0'9"));
    window->CmdOK()->click();
    EXPECT_EQ(text("Txt_supply_name"), QString());
    EXPECT_TRUE(window->KeptKey().isEmpty());
    EXPECT_TRUE(messages_.empty());

    // Edit and add enter the edit state; cancel shows the first client again.
    pick(QStringLiteral("实验中学"), QStringLiteral("02"));
    window->CmdOK()->click();
    click("cmdEdit");
    expectState(false);
    click("cmdCancel");
    expectState(true);
    EXPECT_EQ(text("Txt_supply_Id"), QStringLiteral("02")); // the look-up's filter still holds
    click("cmdAdd");
    expectState(false);
    EXPECT_TRUE(window->AddFlag());
    EXPECT_EQ(text("Txt_supply_name"), QString());
    click("cmdCancel");
    EXPECT_FALSE(window->AddFlag());
    expectState(true);
}

TEST_P(ClientEditorTest, ChangesTheKindAddsDerivesThePinyinAndDeletes) {
    ASSERT_TRUE(openEditor());
    pick(QStringLiteral("实验中学"), QStringLiteral("02"));
    window->CmdOK()->click();
    click("cmdEdit");
    set("Txt_UnitProperty", QStringLiteral("企业"));
    set("Txt_BalanceType", QStringLiteral("月结"));
    set("Txt_UnitManNumber", QStringLiteral("1,5"));
    // The name changed in its box: the pinyin follows; a name left as it was leaves a typed pinyin.
    auto* name = qobject_cast<controls::KXText*>(window->Field(QStringLiteral("Txt_supply_name")));
    emit name->GotFocus();
    name->setValue(QStringLiteral("实验二中"));
    emit name->LostFocus();
    EXPECT_EQ(text("Txt_py"), GetPyCode(QStringLiteral("实验二中")));
    set("Txt_py", QStringLiteral("SYEZ"));
    emit name->GotFocus();
    emit name->LostFocus();
    EXPECT_EQ(text("Txt_py"), QStringLiteral("SYEZ"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    expectState(true);
    EXPECT_EQ(stored(QStringLiteral("实验二中"), QStringLiteral("UnitProperty")).toString(),
              QStringLiteral("企业"));
    EXPECT_EQ(stored(QStringLiteral("实验二中"), QStringLiteral("BalanceType")).toString(),
              QStringLiteral("月结"));
    EXPECT_EQ(stored(QStringLiteral("实验二中"), QStringLiteral("py")).toString(), QStringLiteral("SYEZ"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("实验二中"), QStringLiteral("UnitManNumber")).toDouble(), 1);
    EXPECT_EQ(stored(QStringLiteral("实验二中"), QStringLiteral("factory_fax")).toString(),
              QStringLiteral("传真"));
    EXPECT_EQ(clients(), 3);

    // A new client of every field.
    click("cmdAdd");
    for (const QString& b : kBoxes)
        window->SetFieldText(b, b == u"Txt_UnitManNumber" ? QStringLiteral("&H10") : b.mid(4));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(clients(), 4);
    EXPECT_EQ(stored(QStringLiteral("supply_name"), QStringLiteral("factory_id")).toString(),
              QStringLiteral("supply_Id"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("supply_name"), QStringLiteral("UnitManNumber")).toDouble(), 16);
    EXPECT_TRUE(stored(QStringLiteral("supply_name"), QStringLiteral("UserManage")).isNull());

    // Every field left empty: a row of empty texts, never Null.
    click("cmdAdd");
    set("Txt_supply_name", QStringLiteral("只有名称"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    for (const QString& c : ClientRecordRules::RecordColumns()) {
        const QVariant v = stored(QStringLiteral("只有名称"), c);
        EXPECT_FALSE(v.isNull()) << c.toStdString();
    }
    server().Execute(QStringLiteral("DELETE FROM fz_pb_client WHERE factory_name = ?"),
                     {QStringLiteral("只有名称")});

    // The delete asks; No keeps the client, Yes deletes it and shows the first client left. A client an
    // order names stays, and the form says where it is used.
    pick(QStringLiteral("实验二中"), QStringLiteral("02"));
    window->CmdOK()->click();
    answer_ = ui::AnswerNo;
    click("cmdDelete");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_EQ(clients(), 4);
    answer_ = ui::AnswerYes;
    server().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Client_id) VALUES ('9001', '02')"));
    click("cmdDelete");
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("“实验二中”已有体检记录（1张体检单），不能删除。"));
    EXPECT_EQ(messages_.back().icon, ui::Icon::Information);
    EXPECT_EQ(clients(), 4);
    EXPECT_EQ(shell::App().TransLevel, 0);
    server().Execute(QStringLiteral("DELETE FROM fz_med_out"));
    click("cmdDelete");
    EXPECT_EQ(clients(), 3);
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("实验二中")}), 0);
    EXPECT_EQ(shell::App().TransLevel, 0);
    click("CmdExit");
    flush();
    EXPECT_FALSE(window);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("Med_ZdClient_B"))->isChecked());
}

// Orders and archives name a client by its code: a second client under a code already used is refused with
// a message naming the code, and the window stays in the edit state. A client keeping its code saves, even
// one of two that shared a code before.
TEST_P(ClientEditorTest, ACodeAnotherClientHoldsIsRefused) {
    ASSERT_TRUE(openEditor());
    const auto refusedWith = [&](const char* code) {
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！")))
            << messages_[0].text.toStdString();
        EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("编码“%1”已被使用").arg(QLatin1String(code))))
            << messages_[0].text.toStdString();
        expectState(false);
        EXPECT_EQ(shell::App().TransLevel, 0);
        messages_.clear();
    };
    click("cmdAdd");
    set("Txt_supply_Id", QStringLiteral("02"));
    set("Txt_supply_name", QStringLiteral("另一个实验中学"));
    click("cmdUpdate");
    refusedWith("02");
    EXPECT_EQ(clients(QStringLiteral("factory_id = '02'")), 1);
    // Another code: the same add goes in.
    set("Txt_supply_Id", QStringLiteral("03"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    expectState(true);
    EXPECT_EQ(clients(QStringLiteral("factory_id = '03'")), 1);

    // A change to another client's code is refused; keeping the code saves.
    pick(QStringLiteral("实验中学"), QStringLiteral("02"));
    window->CmdOK()->click();
    click("cmdEdit");
    set("Txt_supply_Id", QStringLiteral("01"));
    click("cmdUpdate");
    refusedWith("01");
    EXPECT_EQ(stored(QStringLiteral("实验中学"), QStringLiteral("factory_id")).toString(),
              QStringLiteral("02"));
    click("cmdCancel");
    pick(QStringLiteral("第一机械厂"), QStringLiteral("01"));
    window->CmdOK()->click();
    click("cmdEdit");
    set("Txt_linkman", QStringLiteral("王厂长"));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(clients(QStringLiteral("factory_id = '01'")), 2);
    EXPECT_EQ(clients(QStringLiteral("linkman = ?"), {QStringLiteral("王厂长")}), 1);
}

// A text its column cannot take is refused naming the box before anything is stored, alike on both engines:
// a 13-character code would be a client no order could name. The form keeps what was typed.
TEST_P(ClientEditorTest, ATextLongerThanItsColumnIsRefusedNamingItsBox) {
    ASSERT_TRUE(openEditor());
    click("cmdAdd");
    set("Txt_supply_name", QStringLiteral("长编码单位"));
    const struct {
        const char* box;
        QString typed;
        QString refusal;
    } cases[] = {
        {"Txt_supply_Id", QStringLiteral("0123456789012"),
         QStringLiteral("编码“0123456789012”太长：最多 12 个字符，这里有 13 个。\n\r请改正后再保存。")},
        {"Txt_supply_name", QStringLiteral("名").repeated(51),
         QStringLiteral("单位名称“%1”太长：最多 50 个字符，这里有 51 个。\n\r请改正后再保存。")
             .arg(QStringLiteral("名").repeated(24) + QChar(0x2026))},
        {"Txt_linkaddr", QStringLiteral("址").repeated(101),
         QStringLiteral("单位地址“%1”太长：最多 100 个字符，这里有 101 个。\n\r请改正后再保存。")
             .arg(QStringLiteral("址").repeated(24) + QChar(0x2026))},
        {"Txt_tel", QStringLiteral("8").repeated(51),
         QStringLiteral("电话“%1”太长：最多 50 个字符，这里有 51 个。\n\r请改正后再保存。")
             .arg(QStringLiteral("8").repeated(24) + QChar(0x2026))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const QString kept = text(c.box);
        set(c.box, c.typed);
        messages_.clear();
        click("cmdUpdate");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, c.refusal);
        expectState(false);
        EXPECT_EQ(text(c.box), c.typed);
        EXPECT_EQ(shell::App().TransLevel, 0);
        EXPECT_EQ(clients(), 3);
        set(c.box, kept);
    }
    // The same on a change of a shown client; a code of twelve with blanks around it is stored trimmed.
    messages_.clear();
    set("Txt_supply_Id", QStringLiteral(" 012345678901 "));
    click("cmdUpdate");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(stored(QStringLiteral("长编码单位"), QStringLiteral("factory_id")).toString(),
              QStringLiteral("012345678901"));
    pick(QStringLiteral("实验中学"), QStringLiteral("02"));
    window->CmdOK()->click();
    click("cmdEdit");
    set("Txt_remark", QStringLiteral("摘").repeated(201));
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("摘要“"))) << messages_[0].text.toStdString();
    EXPECT_TRUE(stored(QStringLiteral("实验中学"), QStringLiteral("remark")).toString().isEmpty());
}

TEST_P(ClientEditorTest, ASaveThatFindsNoClientFailsAndADeleteOfAClientGoneDoesNot) {
    ASSERT_TRUE(openEditor());
    // Right after opening no client is shown: the edit state opens, its save finds no client.
    click("cmdEdit");
    expectState(false);
    set("Txt_supply_name", QStringLiteral("无主"));
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(messages_.back().text.endsWith(
        QStringLiteral("还没有显示客户单位，无法修改！\n\r请先在“简码”中选择单位，按“确定”显示后再修改。")))
        << messages_.back().text.toStdString();
    EXPECT_EQ(messages_.back().title, QStringLiteral("客户单位信息管理"));
    expectState(false);
    EXPECT_EQ(text("Txt_supply_name"), QStringLiteral("无主"));
    EXPECT_EQ(clients(QStringLiteral("factory_name = ?"), {QStringLiteral("无主")}), 0);
    EXPECT_EQ(shell::App().TransLevel, 0);
    click("cmdCancel");

    // A client another workstation changed, then deleted meanwhile: the save fails and keeps what was typed.
    window->CmdOK()->click();
    const QString key = window->KeptKey();
    click("cmdEdit");
    set("Txt_linkman", QStringLiteral("迟到的修改"));
    server().Execute(QStringLiteral("DELETE FROM fz_pb_client WHERE UserId = ?"), {key.toLongLong()});
    messages_.clear();
    click("cmdUpdate");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_TRUE(messages_.back().text.endsWith(
        QStringLiteral("客户单位“%1”（编码：%2）已不在单位名录中，可能已被删除，未能保存！\n\r"
                       "请按“取消”，再在“简码”中重新查找该单位。")
            .arg(text("Txt_supply_name"), text("Txt_supply_Id"))))
        << messages_.back().text.toStdString();
    expectState(false);
    EXPECT_EQ(text("Txt_linkman"), QStringLiteral("迟到的修改"));
    EXPECT_EQ(clients(), 2);
    EXPECT_EQ(shell::App().TransLevel, 0);
    click("cmdCancel");

    // Deleting a client gone meanwhile is no failure, as in the client list: the first client left shows.
    const QString gone = window->KeptKey();
    ASSERT_FALSE(gone.isEmpty());
    server().Execute(QStringLiteral("DELETE FROM fz_pb_client WHERE UserId = ?"), {gone.toLongLong()});
    messages_.clear();
    answer_ = ui::AnswerYes;
    click("cmdDelete");
    ASSERT_EQ(messages_.size(), 1u); // the question only
    EXPECT_EQ(messages_.back().text, QStringLiteral("数据将删除!\n\r您是否确定删除?"));
    EXPECT_FALSE(window->KeptKey().isEmpty());
    EXPECT_NE(window->KeptKey(), gone);
    EXPECT_EQ(clients(), 1);
    EXPECT_EQ(shell::App().TransLevel, 0);
}

// A command whose button the new state hides hands the focus on to the form, never to the strip's next
// button (关闭 for 修改), which Enter or the space bar would then press.
TEST_P(ClientEditorTest, ACommandWhoseButtonTheStateHidesHandsTheFocusToTheForm) {
    ASSERT_TRUE(openEditor());
    pick(QStringLiteral("实验中学"), QStringLiteral("02"));
    window->CmdOK()->click();
    const auto focusIn = [](QWidget* w) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    };
    const struct {
        const char* command;
        QWidget* takes;
    } cases[] = {{"cmdEdit", window->Field(QStringLiteral("Txt_supply_Id"))},
                 {"cmdCancel", window->TxtItemId()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        QToolButton* button = window->Button(QLatin1String(c.command));
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
        flush();
        EXPECT_TRUE(focusIn(c.takes))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("none"));
    }
    EXPECT_TRUE(window);
    expectState(true);
}

CHECK_ON_ENGINES(ClientEditorTest);

} // namespace
