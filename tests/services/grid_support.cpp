/*
 * Gives each test case its own settings database and the means to write and read layout rows in
 * it. SetUp connects the application to the new database and records message boxes, answering them
 * with OK; TearDown undoes this.
 */
#include "grid_support.h"

#include "shell/Mdl_Main.h"

namespace gridtest {

void SettingsDbTest::SetUp() {
    db_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Settings);
    shell::App().CnASysSetup = db_->connect();
    shell::App().TransLevelSetup = 0;
    previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
        messages_.push_back(m);
        return int(ui::AnswerOk);
    });
}

void SettingsDbTest::TearDown() {
    // The hook captures this fixture, so it goes first; the connection is released before db_, the
    // database it was made from.
    ui::SetMsgBoxHook(previous_);
    shell::App().CnASysSetup.reset();
    shell::App().TransLevelSetup = 0;
    db_.reset();
}

db::Connection& SettingsDbTest::settings() {
    return *shell::App().CnASysSetup;
}

void SettingsDbTest::addLayout(const QString& frm, const QString& grid, const std::vector<LayoutRow>& rows) {
    int no = 1;
    for (const LayoutRow& r : rows) {
        // A caption left out is bound as a null QVariant, so the column gets NULL and not an empty
        // string.
        settings().Execute(
            QStringLiteral("INSERT INTO TabFieldSetup (FrmName, frmcont, GridCaption, FiledCaption, "
                           "FiledLong, FiledName, "
                           "FiledNo, FiledReadOnly, fileddatatype, FiledVISIBLE, FiledVISIBLET, "
                           "FiledTxtLong, FiledFormat, "
                           "FiledPrint, PrintSun) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {frm, grid, r.caption.isNull() ? QVariant() : QVariant(r.caption), r.name, r.width, r.name, no++,
             r.readOnly, r.type, r.visible, r.visibleT, r.txtLong, r.format, r.print, r.sum});
    }
}

QVariant SettingsDbTest::stored(const QString& frm, const QString& grid, const QString& name,
                                const QString& column) {
    // A column name cannot be a bound parameter, so it is checked and put into the text.
    return settings().Scalar(
        QStringLiteral("SELECT %1 FROM TabFieldSetup WHERE FrmName = ? AND frmcont = ? AND FiledName = ?")
            .arg(db::Dialect::checkedIdentifier(column)),
        {frm, grid, name});
}

} // namespace gridtest
