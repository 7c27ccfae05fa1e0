/*
 * Checks the two record set writers, fixed width text and tab separated, byte for byte, and the
 * list windows' export command built on them. The writers take an open record set, a path and
 * field names joined by semicolons, start at the current record and leave the set at its end, so a
 * second export needs MoveFirst. The command gets its field list from the grid's keys, asks for a
 * path, asks before replacing a file, picks the writer by extension and reports the outcome in a
 * message box. Widths depend on whether the engine declares column sizes, so expected lines are
 * built per engine. The last tests cover the field list and the remembered folder without a
 * database.
 */
#include "support/TestDb.h"

#include "platform/codepage/Codepage.h"
#include "platform/db/Recordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MsgBox.h"
#include "services/ClaOutput.h"
#include "shell/Mdl_Main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>

using services::ClaOutput;

namespace {

// A file that can't be opened gives "<missing>", not an empty array, so a comparison with an empty
// result also proves that the file exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Expected bytes for Chinese text. The characters used here take two bytes each, so a name of
// three characters is six bytes in the file.
QByteArray cp936(const char* utf8) {
    return codepage::toGb18030(QString::fromUtf8(utf8));
}

// Gives each test a table of three rows and an open record set on it. The tests run once per
// engine, and GetParam() tells which one.
class RecordsetExport : public testdb::ServerDbTest {
protected:
    // The base class has to run first, because cn() is used right after it.
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(
            QStringLiteral("CREATE TABLE exp_rows (id INTEGER PRIMARY KEY, name VARCHAR(20), qty INTEGER, "
                           "remark VARCHAR(40))"));
        // The names have 2, 3 and 5 characters, so each line needs different padding, and the Null
        // remark in row 2 must still fill its column.
        const QVariantList rows[] = {{1, QStringLiteral("ab"), 3, QStringLiteral("x")},
                                     {2, QStringLiteral("张三丰"), 12, QVariant()},
                                     {3, QStringLiteral("超长的名字"), 7, QStringLiteral("备注")}};
        for (const QVariantList& r : rows)
            cn().Execute(QStringLiteral("INSERT INTO exp_rows (id, name, qty, remark) VALUES (?, ?, ?, ?)"),
                         r);
        // Ordered by id, so the line order in the expected files is fixed on both engines.
        rs_.Open(cn(), QStringLiteral("SELECT id, name, qty, remark FROM exp_rows ORDER BY id"));
    }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // PostgreSQL declares the size of a VARCHAR column in a query's result; SQLite does not.
    bool declaresSizes() const { return GetParam() == "postgres"; }
    // The blanks that right-align a value of `length` characters in `width`.
    static QByteArray pad(int width, int length) { return QByteArray(std::max(0, width - length), ' '); }

    db::Recordset rs_;
    QTemporaryDir dir_;
};

// Widths count characters, not bytes: in a column of 20, 张三丰 gets 17 blanks although it is written
// as six bytes. Values are right-aligned with nothing between the fields, and a line ends in CR
// LF.
TEST_P(RecordsetExport, FixedWidthFileByteForByte) {
    ClaOutput out;
    EXPECT_TRUE(out.ClaOutputTxt(rs_, file(QStringLiteral("a.txt")), QStringLiteral("name;qty;remark")));
    // name VARCHAR(20) and remark VARCHAR(40) take their sizes where the engine declares them (PostgreSQL),
    // else 10 like qty; longer values are written whole.
    const bool sized = declaresSizes();
    const int name = sized ? 20 : 10, remark = sized ? 40 : 10;
    // First line with sizes declared: 18 blanks and "ab", 9 blanks and "3", 39 blanks and "x". The
    // Null remark in the second line becomes 40 blanks.
    const QByteArray expected = pad(name, 2) + "ab         3" + pad(remark, 1) + "x\r\n" + pad(name, 3) +
                                cp936("张三丰") + "        12" + pad(remark, 0) + "\r\n" + pad(name, 5) +
                                cp936("超长的名字") + "         7" + pad(remark, 2) + cp936("备注") + "\r\n";
    EXPECT_EQ(readAll(file(QStringLiteral("a.txt"))), expected);
    EXPECT_TRUE(expected.contains("\xD5\xC5\xC8\xFD\xB7\xE1")); // 张三丰 in code page 936
    // The writer leaves the set behind its last record; whoever exports it again has to move back
    // first.
    EXPECT_TRUE(rs_.Eof());
}

TEST_P(RecordsetExport, TextsTakeTheirDeclaredSizeWhateverTheFirstRecordHolds) {
    // An empty or short first value no longer sets the width: every line lines up. A text without a
    // declared size takes 10, a longer value is written whole.
    db::Recordset rs;
    // The optional third value is the declared size: 6 for code, none for note, which FieldSize
    // reports as 0. An in-memory set makes the widths independent of the engine.
    rs.OpenInMemory({{QStringLiteral("code"), QMetaType::QString, 6},
                     {QStringLiteral("qty"), QMetaType::Int},
                     {QStringLiteral("note"), QMetaType::QString}});
    rs.AppendRow({QString(), 3, QString()});
    rs.AppendRow({QStringLiteral("张三丰"), 12, QStringLiteral("x")});
    rs.AppendRow({QStringLiteral("abcdef"), 7, QVariant()});
    rs.AppendRow({QStringLiteral("a"), 8, QStringLiteral("说明文字超过十个字的备注")});
    rs.MoveFirst();
    EXPECT_EQ(rs.FieldSize(0), 6);
    EXPECT_EQ(rs.FieldSize(1), 0);
    EXPECT_EQ(rs.FieldSize(2), 0);
    ClaOutput out;
    out.ClaOutputTxt(rs, file(QStringLiteral("w.txt")), QStringLiteral("code;qty;note"));
    // The first line is 6 blanks for the empty code, 9 blanks and "3" for qty, then 10 blanks for
    // the empty note. The last note has 12 characters, more than its 10 places, so it is neither
    // cut nor padded.
    const QByteArray expected = QByteArray("               3          \r\n") + "   " + cp936("张三丰") +
                                "        12         x\r\n" + "abcdef         7          \r\n" +
                                "     a         8" + cp936("说明文字超过十个字的备注") + "\r\n";
    EXPECT_EQ(readAll(file(QStringLiteral("w.txt"))), expected);
}

// A tab follows every field, the last one too, and there is no padding. A Null is an empty field,
// so row 2 ends in two tabs: one after the name, one after the missing remark.
TEST_P(RecordsetExport, TabSeparatedFileByteForByte) {
    ClaOutput out;
    EXPECT_TRUE(out.ClaOutputExcl(rs_, file(QStringLiteral("a.xls")), QStringLiteral("id;name;remark")));
    const QByteArray expected = QByteArray("1\tab\tx\t\r\n") + "2\t" + cp936("张三丰") + "\t\t\r\n" + "3\t" +
                                cp936("超长的名字") + "\t" + cp936("备注") + "\t\r\n";
    EXPECT_EQ(readAll(file(QStringLiteral("a.xls"))), expected);
    EXPECT_TRUE(rs_.Eof());
}

// The column is INTEGER, which would take 10 places, but a float put into the record brings it
// down to 8: "12.5" gets 4 blanks in front. The tab separated form writes the same value without
// blanks.
TEST_P(RecordsetExport, ASingleNumberTakesEightPlaces) {
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT qty, name FROM exp_rows WHERE id = 1"));
    rs.SetValue(QStringLiteral("qty"), QVariant(12.5f));
    ClaOutput out;
    out.ClaOutputTxt(rs, file(QStringLiteral("s.txt")), QStringLiteral("qty;name"));
    EXPECT_EQ(readAll(file(QStringLiteral("s.txt"))),
              QByteArray("    12.5") + pad(declaresSizes() ? 20 : 10, 2) + "ab\r\n");
    // The text export has run to the end of the set; without this the second file would have no
    // records.
    rs.MoveFirst();
    out.ClaOutputExcl(rs, file(QStringLiteral("s.xls")), QStringLiteral("qty;name"));
    EXPECT_EQ(readAll(file(QStringLiteral("s.xls"))), QByteArray("12.5\tab\t\r\n"));
}

// The quantities are 3, 12 and 7, so the filter passes ids 2 and 3. The test doesn't call
// MoveFirst after SetFilter, so the filter itself has to leave the set on the first record that
// passes.
TEST_P(RecordsetExport, WritingStartsAtTheCurrentRecordUnderTheFilter) {
    rs_.SetFilter(QStringLiteral("qty > 5"));
    ClaOutput out;
    out.ClaOutputExcl(rs_, file(QStringLiteral("f.xls")), QStringLiteral("id"));
    EXPECT_EQ(readAll(file(QStringLiteral("f.xls"))), QByteArray("2\t\r\n3\t\r\n"));
}

TEST_P(RecordsetExport, ADeclaredSingleTakesEightPlacesWhereTheEngineKnowsIt) {
    // PostgreSQL's real is single precision; SQLite has only one floating type, a double.
    cn().Execute(QStringLiteral("CREATE TABLE exp_real (id INTEGER PRIMARY KEY, r REAL, name VARCHAR(10))"));
    cn().Execute(QStringLiteral("INSERT INTO exp_real (id, r, name) VALUES (?, ?, ?)"),
                 {1, 12.5, QStringLiteral("ab")});
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT r, name FROM exp_real"));
    // The column type decides the width here: a single gets 4 blanks before "12.5" to make 8
    // places, a double gets 6 to make 10.
    const bool single = GetParam() == "postgres";
    EXPECT_EQ(rs.FieldType(0).id(), single ? QMetaType::Float : QMetaType::Double);
    ClaOutput out;
    out.ClaOutputTxt(rs, file(QStringLiteral("r.txt")), QStringLiteral("r;name"));
    // name VARCHAR(10): 10 whether the engine declares the size or not.
    EXPECT_EQ(readAll(file(QStringLiteral("r.txt"))),
              QByteArray(single ? "    12.5        ab\r\n" : "      12.5        ab\r\n"));
}

TEST_P(RecordsetExport, LineBreaksAndTabsInsideAValueBecomeBlanks) {
    // A two-line summary stays one record, its fields where they belong.
    cn().Execute(QStringLiteral("UPDATE exp_rows SET remark = ? WHERE id = 1"),
                 {QStringLiteral("a\r\nb\tc\nd")});
    // The set was opened before the UPDATE, so it has to be read again to see the new remark; the
    // filter is then set on the fresh records.
    rs_.Requery();
    rs_.SetFilter(QStringLiteral("id = 1"));
    ClaOutput out;
    out.ClaOutputExcl(rs_, file(QStringLiteral("b.xls")), QStringLiteral("id;remark;name"));
    // Each break or tab character is replaced by one blank, so CR LF becomes two. The value keeps
    // its length of 8, which the padding of the text file below counts on.
    EXPECT_EQ(readAll(file(QStringLiteral("b.xls"))), QByteArray("1\ta  b c d\tab\t\r\n"));
    rs_.MoveFirst();
    out.ClaOutputTxt(rs_, file(QStringLiteral("b.txt")), QStringLiteral("remark;id"));
    EXPECT_EQ(readAll(file(QStringLiteral("b.txt"))),
              pad(declaresSizes() ? 40 : 10, 8) + "a  b c d         1\r\n");
}

TEST_P(RecordsetExport, ANullTextInTheFirstRecordKeepsTheFieldsWidth) {
    rs_.SetFilter(QStringLiteral("id >= 2")); // remark is Null in the first record written
    ClaOutput out;
    out.ClaOutputTxt(rs_, file(QStringLiteral("n.txt")), QStringLiteral("remark;qty"));
    const int remark = declaresSizes() ? 40 : 10;
    EXPECT_EQ(readAll(file(QStringLiteral("n.txt"))),
              pad(remark, 0) + "        12\r\n" + pad(remark, 2) + cp936("备注") + "         7\r\n");
}

// The writers have to resolve the field names before they open the file, since opening for writing
// would already empty it. Both writers are tried with both lists, once on a file that exists and
// once on a path that doesn't.
TEST_P(RecordsetExport, FieldsAreFoundBeforeTheFileIsTouched) {
    // A field the record set lacks, and an empty field list: an existing file keeps its bytes, and no
    // file is made where there was none.
    const char* lists[] = {"name;nosuch", ""};
    for (const char* list : lists) {
        const QString kept = file(QStringLiteral("kept.txt"));
        {
            QFile f(kept);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("keep me");
        }
        const QString fresh = file(QStringLiteral("fresh.xls"));
        for (const bool tabs : {false, true}) {
            for (const QString& name : {kept, fresh}) {
                // Each attempt starts on a record, so the error can come from the field list and
                // not from a set already at its end.
                rs_.MoveFirst();
                ClaOutput out;
                try {
                    if (tabs)
                        out.ClaOutputExcl(rs_, name, QLatin1String(list));
                    else
                        out.ClaOutputTxt(rs_, name, QLatin1String(list));
                    // FAIL returns from the test function, so the first call that raises nothing
                    // ends the whole test.
                    FAIL() << "no error for \"" << list << '"';
                } catch (const db::Error& e) {
                    EXPECT_EQ(e.Number, db::ErrItemNotFound);
                }
            }
            EXPECT_EQ(readAll(kept), QByteArray("keep me")) << list;
            EXPECT_FALSE(QFile::exists(fresh)) << list;
        }
    }
}

// The list windows' export command, with the dialog and the message boxes answered by the test.
class ExportCommand : public RecordsetExport {
protected:
    // The window's title is set because the command uses it as the title of its closing message
    // and of its error message.
    void SetUp() override {
        RecordsetExport::SetUp();
        window_.setWindowTitle(QStringLiteral("体检类型"));
        oldBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return answer_;
        });
        oldDialog_ = services::SetSaveDialogHook([this](const services::SaveDialogRequest& r) {
            requests_.push_back(r);
            return chosen_;
        });
    }
    // The hooks capture this fixture, so they are taken out before the base class clears up.
    void TearDown() override {
        ui::SetMsgBoxHook(oldBox_);
        services::SetSaveDialogHook(oldDialog_);
        RecordsetExport::TearDown();
    }
    // startDir_ is passed to be changed: after a successful export it holds the folder of the
    // chosen file. Several tests call run() repeatedly without MoveFirst and still expect whole
    // files, so the command goes back to the first record itself.
    void run() { services::ExportRecordset(&window_, rs_, gridKeys_, startDir_); }

    QWidget window_;
    // Row 0 of the grid: mark, row number, first layout column, the exported ones, the filler column.
    QStringList gridKeys_ = {
        QString(), QStringLiteral("RId"), QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("qty"),
        QString()};
    QString startDir_ = QStringLiteral("/start");
    QString chosen_;
    // One answer serves all boxes of a run, both the question about replacing and the closing
    // message.
    int answer_ = ui::AnswerOk;
    std::vector<ui::Message> messages_;
    std::vector<services::SaveDialogRequest> requests_;
    ui::MsgBoxHook oldBox_;
    services::SaveDialogHook oldDialog_;
};

// The choice looks at the last extension and at its case: "e.tar.xls" gets tabs, while "b.XLS",
// "c.txt" and a name without extension get fixed width.
TEST_P(ExportCommand, TheExtensionChoosesTheForm) {
    const struct {
        const char* name;
        bool tabs;
    } cases[] = {{"a.xls", true}, {"b.XLS", false}, {"c.txt", false}, {"d", false}, {"e.tar.xls", true}};
    const int name = declaresSizes() ? 20 : 10; // name VARCHAR(20)
    for (const auto& c : cases) {
        messages_.clear();
        requests_.clear();
        chosen_ = file(QLatin1String(c.name));
        run();
        ASSERT_EQ(requests_.size(), 1u);
        EXPECT_EQ(requests_[0].title, QStringLiteral("另存为"));
        EXPECT_EQ(requests_[0].filters,
                  (QStringList{QStringLiteral("Microsoft Excel 工作簿 (*.xls)"),
                               QStringLiteral("文本文件 (*.txt)"), QStringLiteral("全部文件 (*.*)")}));
        // The default keys export name and qty but not id, so the first line is "ab" and "3" in
        // either form.
        const QByteArray expected = c.tabs ? QByteArray("ab\t3\t\r\n") + cp936("张三丰") + "\t12\t\r\n" +
                                                 cp936("超长的名字") + "\t7\t\r\n"
                                           : pad(name, 2) + "ab         3\r\n" + pad(name, 3) +
                                                 cp936("张三丰") + "        12\r\n" + pad(name, 5) +
                                                 cp936("超长的名字") + "         7\r\n";
        EXPECT_EQ(readAll(chosen_), expected) << c.name;
        ASSERT_EQ(messages_.size(), 1u) << c.name;
        EXPECT_EQ(messages_[0].text, QStringLiteral("保存完成！"));
        EXPECT_EQ(messages_[0].title, QStringLiteral("体检类型"));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
        // The remembered folder is the file's own folder, without the file name.
        EXPECT_EQ(startDir_, dir_.path());
    }
}

// Runs the command twice on the same file. Cancel at the question must leave the bytes and the
// remembered folder as they were, and no closing message may follow.
TEST_P(ExportCommand, AnExistingFileIsReplacedOnlyAfterOk) {
    chosen_ = file(QStringLiteral("old.txt"));
    {
        QFile f(chosen_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    answer_ = ui::AnswerCancel;
    run();
    EXPECT_EQ(readAll(chosen_), QByteArray("keep me"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, chosen_ + QStringLiteral("已存在！\r要替换它吗?"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("数据另存为"));
    EXPECT_EQ(messages_[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_EQ(startDir_, QStringLiteral("/start"));

    messages_.clear();
    answer_ = ui::AnswerOk;
    run();
    // The leading blanks depend on the engine's column size, so they are trimmed off; "ab " is
    // then the first name followed by the padding of qty.
    EXPECT_TRUE(readAll(chosen_).trimmed().startsWith("ab "));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("保存完成！"));
}

// An empty path from the dialog ends the command before any question or file. The dialog was still
// offered the remembered folder to start in.
TEST_P(ExportCommand, CancellingTheDialogDoesNothing) {
    chosen_.clear();
    run();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(startDir_, QStringLiteral("/start"));
    EXPECT_EQ(requests_.at(0).startDir, QStringLiteral("/start"));
}

TEST_P(ExportCommand, AnEmptyRecordSetGivesAnEmptyFile) {
    // The largest quantity is 12, so no record passes the filter.
    rs_.SetFilter(QStringLiteral("qty > 100"));
    gridKeys_ = {QString(), QStringLiteral("RId"), QStringLiteral("id"), QStringLiteral("qty"), QString()};
    chosen_ = file(QStringLiteral("empty.txt"));
    run();
    // The file has to be there with no bytes in it, as a missing one would read as "<missing>". An
    // export without records still counts as done and gets the usual closing message.
    EXPECT_EQ(readAll(chosen_), QByteArray());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("保存完成！"));
}

// An unknown field and an empty field list end in the same error number. The box shows the number,
// two blanks and the description, with the critical icon.
TEST_P(ExportCommand, ErrorsShowTheirNumberAndDescription) {
    const QStringList keysCases[] = {
        {QString(), QStringLiteral("RId"), QStringLiteral("id"), QStringLiteral("nosuch"), QString()},
        {QString(), QStringLiteral("RId"), QStringLiteral("id"), QString()}, // no exportable column
    };
    for (const QStringList& keys : keysCases) {
        messages_.clear();
        gridKeys_ = keys;
        chosen_ = file(QStringLiteral("err.txt"));
        // A file left by an earlier round would bring up the question about replacing it, and
        // there would be two messages instead of one.
        QFile::remove(chosen_);
        run();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r3265  ")))
            << messages_[0].text.toStdString();
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        EXPECT_EQ(messages_[0].title, QStringLiteral("体检类型"));
    }
    // A file that cannot be made.
    messages_.clear();
    gridKeys_ = {QString(), QStringLiteral("RId"), QStringLiteral("id"), QStringLiteral("name"), QString()};
    // The folder doesn't exist, so the field is found but the file can't be created; this error
    // has another number than a missing field.
    chosen_ = file(QStringLiteral("no/such/folder.txt"));
    run();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！\n\r75  ")))
        << messages_[0].text.toStdString();
}

// Four keys leave nothing to export. Agreeing to the replacement must not empty the old file,
// because the field list is checked before the file is opened.
TEST_P(ExportCommand, AGridWithNoExportableColumnKeepsTheReplacedFile) {
    gridKeys_ = {QString(), QStringLiteral("RId"), QStringLiteral("id"), QString()};
    chosen_ = file(QStringLiteral("old.txt"));
    {
        QFile f(chosen_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    run(); // the replacement is agreed to, then nothing can be written
    EXPECT_EQ(readAll(chosen_), QByteArray("keep me"));
    // The question and then the error; the message that saving is complete must not appear.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].text, chosen_ + QStringLiteral("已存在！\r要替换它吗?"));
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("错误！\n\r3265  ")))
        << messages_[1].text.toStdString();
    EXPECT_EQ(messages_[1].icon, ui::Icon::Critical);
}

// The TEST_P tests above run only once their suite is given parameters; the engine name passed
// here is what GetParam() returns.
CHECK_ON_ENGINES(RecordsetExport);
CHECK_ON_ENGINES(ExportCommand);

// The first three keys and the last one are left out. Seven keys leave positions 3 to 5, "b;c;d";
// five leave just position 3, "b"; four or none leave an empty string, not an error.
TEST(ExportFields, TheGridsMiddleColumns) {
    EXPECT_EQ(services::ExportFieldList({"", "RId", "a", "b", "c", "d", ""}), QStringLiteral("b;c;d"));
    EXPECT_EQ(services::ExportFieldList({"", "RId", "a", "b", ""}), QStringLiteral("b"));
    EXPECT_EQ(services::ExportFieldList({"", "RId", "a", ""}), QString());
    EXPECT_EQ(services::ExportFieldList({}), QString());
}

TEST(ExportFields, TheStartingFolderIsKeptInTheSettingsFile) {
    QTemporaryDir app;
    // The settings file is looked for under the application's folder, which is shared by the whole
    // program. It is pointed at an empty temporary folder and put back at the end; the checks
    // between are non-fatal, so the last line is always reached.
    const QString keep = shell::App().AppPath;
    shell::App().AppPath = app.path();
    EXPECT_EQ(services::ReadInitCopyDir(), QString());
    services::WriteInitCopyDir(QStringLiteral("D:\\导出"));
    EXPECT_EQ(services::ReadInitCopyDir(), QStringLiteral("D:\\导出"));
    // Reads the value past the two functions, straight from the file, to pin the file name,
    // section and key under which it is kept.
    EXPECT_EQ(ReadIniSetting(QStringLiteral("Example INI"), QStringLiteral("InitCopyDir"),
                             app.filePath("Example.ini")),
              QStringLiteral("D:\\导出"));
    shell::App().AppPath = keep;
}

} // namespace
