// Every editable text column of the shipped grid layouts of the list and dictionary windows lets its editor
// take what the column it is saved into holds: an editor shorter than its column drops typed characters
// without a word, one longer has the save cut or refuse them.
#include "support/TestDb.h"

#include "database/SchemaColumns.h"
#include "dictionaries/CheckItemConfig.h"
#include "dictionaries/CheckItemValueConfig.h"
#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListRules.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/TreePanelConfig.h"
#include "platform/db/Recordset.h"
#include "services/GridLayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace dictionaries;

struct LaidOutGrid {
    QString form;
    QString grid;
    QString table;            // where its edits are saved
    bool heldByTable = false; // the editor takes the saved column's length (a code list)
};

std::vector<LaidOutGrid> laidOutGrids() {
    std::vector<LaidOutGrid> out;
    for (const CodeListConfig& c :
         {CheckTypeConfig(), InvoiceTypeConfig(), CheckSexConfig(), MaritalConfig(), ItemSpecConfig(),
          CheckStatusConfig(), HazardousConfig(), CheckValueConfig(), ValueUnitConfig(), ItemTypeConfig(),
          ItemSpConfig(), ItemInfoConfig(), BalanceTypeConfig(), ClientConfig(), UnitPropertyConfig(),
          FactoryConfig(), SupplyConfig(), DiseaseTypeConfig()})
        out.push_back({c.LayoutKey(), QStringLiteral("GridData"), c.table, true});
    for (const TreePanelConfig& c : {FeeItemDictionaryConfig(), CheckItemDictionaryConfig(),
                                     CheckItemValueDictionaryConfig(), DiseaseDictionaryConfig()})
        out.push_back({c.layoutForm, c.layoutGrid, c.baseTable});
    return out;
}

TEST(EditorLengths, EveryEditableTextColumnTakesWhatItsColumnHolds) {
    QTemporaryDir dir;
    const std::unique_ptr<db::Connection> settings = testdb::settingsDatabase(dir.path());
    int compared = 0;
    for (const LaidOutGrid& g : laidOutGrids()) {
        SCOPED_TRACE((g.form + u'.' + g.grid + QStringLiteral(" → ") + g.table).toStdString());
        std::unique_ptr<db::Recordset> rows =
            services::OpenLayout(*settings, services::LayoutQuery(g.form, g.grid));
        ASSERT_GT(rows->RecordCount(), 0) << "no layout rows";
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
            const QString name = rows->Value(QStringLiteral("FiledName")).toString();
            const QString type = rows->Value(QStringLiteral("fileddatatype")).toString();
            if (rows->Value(QStringLiteral("FiledReadOnly")).toString() != u"0" || type != u"C") continue;
            const std::optional<database::SchemaColumn> column = database::schemaColumn(g.table, name);
            // A column the list shows for another table's (a name beside its code) is not saved here.
            if (!column || column->length == 0) continue;
            ++compared;
            const int laidOut = rows->Value(QStringLiteral("FiledTxtLong")).toInt();
            const int editor = g.heldByTable ? CodeListRules::HeldLength(g.table, name, laidOut) : laidOut;
            EXPECT_EQ(editor, column->length)
                << name.toStdString() << " ("
                << rows->Value(QStringLiteral("FiledCaption")).toString().toStdString() << ")";
        }
    }
    EXPECT_GT(compared, 50);
}

// A code changed in a listed row is stored whole, as far as its column holds it; a new row's typed code is
// kept to the length new codes keep, never more than the column holds (its editor takes no more).
TEST(EditorLengths, TheBatchSaveKeepsWhatTheCodeColumnHolds) {
    for (const TreePanelConfig& c : {FeeItemDictionaryConfig(), CheckItemDictionaryConfig(),
                                     CheckItemValueDictionaryConfig(), DiseaseDictionaryConfig()}) {
        const TreePanelWrites& w = c.writes;
        if (w.codeField.isEmpty()) continue;
        SCOPED_TRACE(c.windowName.toStdString());
        const std::optional<database::SchemaColumn> code = database::schemaColumn(c.baseTable, w.codeField);
        ASSERT_TRUE(code);
        EXPECT_LE(w.newCodeLength, code->length);
        EXPECT_EQ(w.changedCodeLength, code->length);
    }
}

} // namespace
