// A record set filled in memory behaves as one read from a query: the same cases run on both.
#include "support/TestDb.h"

#include "platform/db/Recordset.h"
#include "platform/db/RowIndex.h"

#include <cmath>
#include <functional>
#include <utility>

using testdb::ServerDbTest;

namespace {

// One record that both sources are loaded from. A nullptr text turns into Null through text(),
// while "" stays an empty text, so the two can be told apart in both sets.
struct Row {
    int id;
    const char* name;
    const char* py; // nullptr: Null
    // A QVariant, because the rows mix doubles, integers and, in row 5, no value at all.
    QVariant amount;
    const char* note;
};

// The expected lists below are worked out from these rows, so changing one means working them out
// again. The pairs matter: "VIP" and "vip" differ only in case, row 2 has a Null note where row 4
// has an empty one, and row 5 lacks both py and amount. The ids run from 1 to 6 in order, so in an
// unsorted, unfiltered list a row's position equals its id.
const Row kRows[] = {
    {1, "张三", "ZS", 12.5, "VIP"}, {2, "张三丰", "zsf", 8, nullptr},        {3, "李四", "LS", 100, "O'Neil"},
    {4, "王五", "WW", 10.5, ""},    {5, "赵六", nullptr, QVariant(), "vip"}, {6, "ann", "AN", -3, "Ann"},
};

// An invalid QVariant stands for Null; fromUtf8("") gives a valid, empty text instead.
QVariant text(const char* s) {
    return s ? QVariant(QString::fromUtf8(s)) : QVariant();
}

class MemoryRecordsetTest : public ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        cn().Execute(QStringLiteral("CREATE TABLE mem_probe (id INTEGER, name VARCHAR(20), py VARCHAR(10), "
                                    "amount DOUBLE PRECISION, note VARCHAR(20))"));
        // Values are bound to the placeholders, so the quote in O'Neil needs no doubling and a
        // Null arrives as Null.
        for (const Row& r : kRows)
            cn().Execute(
                QStringLiteral("INSERT INTO mem_probe (id, name, py, amount, note) VALUES (?, ?, ?, ?, ?)"),
                {r.id, text(r.name), text(r.py), r.amount, text(r.note)});
    }
    // Without ORDER BY the engine may return rows in any order, and the positions could not be
    // compared with those of the appended rows.
    void queried(db::Recordset& rs) {
        rs.Open(cn(), QStringLiteral("SELECT id, name, py, amount, note FROM mem_probe ORDER BY id"));
    }
    // Declares the columns of mem_probe again, with the same text lengths, and appends kRows in id
    // order. The rows go in whatever the lock type, so the read-only case can use this too.
    static void inMemory(db::Recordset& rs,
                         db::Recordset::LockType lock = db::Recordset::LockBatchOptimistic) {
        rs.OpenInMemory({{QStringLiteral("id"), QMetaType::LongLong},
                         {QStringLiteral("name"), QMetaType::QString, 20},
                         {QStringLiteral("py"), QMetaType::QString, 10},
                         {QStringLiteral("amount"), QMetaType::Double},
                         {QStringLiteral("note"), QMetaType::QString, 20}},
                        lock);
        for (const Row& r : kRows)
            rs.AppendRow({r.id, text(r.name), text(r.py), r.amount, text(r.note)});
    }
    // The ids from the current row to the end.
    static QStringList idsFromHere(db::Recordset& rs) {
        // Leaves the set at Eof: a caller that wants to read a field afterwards has to move to a
        // row first.
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("id"));
        return out;
    }
    static QStringList ids(db::Recordset& rs) {
        rs.MoveFirst();
        return idsFromHere(rs);
    }
};

using Trace = std::function<QStringList(db::Recordset&)>;

// Returns the record count under the filter, followed by the ids met on a walk. For "py = 'zs'"
// that is {"1", "1"}: one row, and its id is 1. Taking the count apart from the walk shows up a
// count that disagrees with navigation.
QStringList filtered(db::Recordset& rs, const char* filter) {
    rs.SetFilter(QString::fromUtf8(filter));
    QStringList out{QString::number(rs.RecordCount())};
    rs.MoveFirst();
    return out + [&] {
        QStringList ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Text(QStringLiteral("id"));
        return ids;
    }();
}

// Null sorts below every value: "amount DESC" gives 100, 12.5, 10.5, 8, -3, Null, which is ids 3,
// 1, 4, 2, 6, 5, while an ascending sort on py starts with row 5. With "note, id DESC" the notes
// VIP and vip tie, so the second key puts 5 before 1.
QStringList sorted(db::Recordset& rs, const char* sort) {
    rs.SetSort(QString::fromLatin1(sort));
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << rs.Text(QStringLiteral("id"));
    return out;
}

TEST_P(MemoryRecordsetTest, FiltersFindsAndSortsAsAQueriedOne) {
    const struct {
        const char* what;
        Trace trace;
        QStringList expected;
    } cases[] = {
        {"filter on text without regard to case",
         [](db::Recordset& rs) { return filtered(rs, "py = 'zs'"); },
         {"1", "1"}},
        {"filter with a wildcard",
         [](db::Recordset& rs) { return filtered(rs, "name LIKE '张*'"); },
         {"2", "1", "2"}},
        {"filter on a number",
         [](db::Recordset& rs) { return filtered(rs, "amount > 10"); },
         {"3", "1", "3", "4"}},
        {"filter with AND and <>",
         [](db::Recordset& rs) { return filtered(rs, "amount >= 10.5 AND py <> 'WW'"); },
         {"2", "1", "3"}},
        {"filter on Null", [](db::Recordset& rs) { return filtered(rs, "py = NULL"); }, {"1", "5"}},
        {"filter on not Null",
         [](db::Recordset& rs) { return filtered(rs, "note <> NULL"); },
         {"5", "1", "3", "4", "5", "6"}},
        {"filter on a quote", [](db::Recordset& rs) { return filtered(rs, "note = 'O''Neil'"); }, {"1", "3"}},
        {"filter with OR and parentheses",
         [](db::Recordset& rs) { return filtered(rs, "(note LIKE 'v%' OR py LIKE '*n') AND amount < 20"); },
         {"2", "1", "6"}},
        {"sort descending on a number with Nulls",
         [](db::Recordset& rs) { return sorted(rs, "amount DESC"); },
         {"3", "1", "4", "2", "6", "5"}},
        {"sort on text without regard to case",
         [](db::Recordset& rs) { return sorted(rs, "py"); },
         {"5", "6", "3", "4", "1", "2"}},
        {"sort on two keys",
         [](db::Recordset& rs) { return sorted(rs, "note, id DESC"); },
         {"2", "4", "6", "3", "5", "1"}},
        {"find forward, skipping, backward",
         [](db::Recordset& rs) {
             // Each search starts at the current row unless told to skip. ZS matches at row 1;
             // skipping one finds zsf at row 2; skipping again finds nothing and ends at Eof.
             // Backward from row 6, -3 matches at once; skipping it passes Null, 10.5 and 100 and
             // stops at row 2 with 8.
             QStringList out;
             rs.MoveFirst();
             out << QString::number(rs.Find(QStringLiteral("py LIKE 'Z*'"))) << rs.Text(QStringLiteral("id"));
             out << QString::number(rs.Find(QStringLiteral("py LIKE 'Z*'"), 1))
                 << rs.Text(QStringLiteral("id"));
             out << QString::number(rs.Find(QStringLiteral("py LIKE 'Z*'"), 1)) << QString::number(rs.Eof());
             // The miss before left the set at Eof, so the backward search needs a row to start
             // from.
             rs.MoveLast();
             out << QString::number(rs.Find(QStringLiteral("amount < 10"), 0, false))
                 << rs.Text(QStringLiteral("id"));
             out << QString::number(rs.Find(QStringLiteral("amount < 10"), 1, false))
                 << rs.Text(QStringLiteral("id"));
             return out;
         },
         {"1", "1", "1", "2", "0", "1", "1", "6", "1", "2"}},
        {"find under a filter and a sort",
         [](db::Recordset& rs) {
             // The filter drops row 5 and the sort orders the rest 6, 2, 4, 1, 3. Find has to
             // follow that order, so it stops at row 2 and not row 1, and the walk goes on 2, 4,
             // 1, 3.
             rs.SetFilter(QStringLiteral("amount <> NULL"));
             rs.SetSort(QStringLiteral("amount"));
             rs.MoveFirst();
             QStringList out{QString::number(rs.Find(QStringLiteral("name LIKE '张*'")))};
             return out + idsFromHere(rs);
         },
         {"1", "2", "4", "1", "3"}},
        {"navigation and field access",
         [](db::Recordset& rs) {
             QStringList out;
             rs.MoveLast();
             out << rs.Text(QStringLiteral("NAME")) << QString::number(rs.AbsolutePosition());
             // Row 5 has a Null py, which reads as an empty text; IsNull is what tells it from the
             // empty note of row 4, read next.
             rs.SetAbsolutePosition(5);
             out << QString::number(rs.IsNull(QStringLiteral("py"))) << rs.Text(QStringLiteral("py"));
             rs.MovePrevious();
             out << rs.Value(QStringLiteral("amount")).toString() << rs.Text(QStringLiteral("note"));
             out << QString::number(rs.IsNull(QStringLiteral("note")));
             // From row 4 the three moves pass rows 5 and 6 and reach Eof, where AbsolutePosition
             // is -3 and not a row number.
             rs.MoveNext();
             rs.MoveNext();
             rs.MoveNext();
             out << QString::number(rs.Eof()) << QString::number(rs.AbsolutePosition());
             return out;
         },
         {"ann", "6", "1", "", "10.5", "", "0", "1", "-3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh sets for each case, since a trace leaves its filter, sort and position behind.
        db::Recordset fromQuery, fromMemory;
        queried(fromQuery);
        inMemory(fromMemory);
        // The queried set is held to the written list, and the memory set to what the queried one
        // gave, so a failure tells which of the two went astray.
        const QStringList expected = c.trace(fromQuery);
        EXPECT_EQ(expected, c.expected);
        EXPECT_EQ(c.trace(fromMemory), expected);
    }
}

TEST_P(MemoryRecordsetTest, ValuesTakeTheirFieldsTypeOrAreRefused) {
    db::Recordset rs;
    inMemory(rs);
    EXPECT_TRUE(rs.InMemory());
    EXPECT_EQ(rs.FieldNames(), QStringList({"id", "name", "py", "amount", "note"}));
    // Values of other types than their fields: the texts become a number, 95 becomes a text. Four
    // values for five fields leave note Null.
    rs.AppendRow({QStringLiteral("7"), 95, QStringLiteral("AB"), QStringLiteral("2.5")});
    rs.MoveLast();
    EXPECT_EQ(rs.Value(QStringLiteral("id")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.Value(QStringLiteral("name")), QVariant(QStringLiteral("95")));
    EXPECT_EQ(rs.Value(QStringLiteral("amount")).typeId(), QMetaType::Double);
    EXPECT_TRUE(rs.IsNull(QStringLiteral("note"))); // values left out are Null
    // Numbers sort as numbers: 7 after 6, not after 1.
    rs.SetSort(QStringLiteral("id DESC"));
    EXPECT_EQ(ids(rs).first(), QStringLiteral("7"));

    // The long text has 21 characters for a field of 20, and the last case gives six values for
    // five fields.
    const struct {
        const char* what;
        QVariantList values;
    } refused[] = {
        {"a text for a number", {QStringLiteral("eight")}},
        {"a text over its length", {8, QStringLiteral("一二三四五六七八九十一二三四五六七八九十一")}},
        {"more values than fields", {8, QString(), QString(), 1, QString(), QString()}},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_THROW(rs.AppendRow(r.values), db::Error);
        // Six rows from kRows and the one with id 7: a refused row leaves nothing behind.
        EXPECT_EQ(rs.RecordCount(), 7);
    }
    // Characters are counted as the engines count them: ten beyond the basic plane fill a column of ten.
    const QString smiles = QStringLiteral("😀").repeated(10);
    // Each of these characters takes two UTF-16 units, so the QString has size 20. Measuring by
    // QString::size() would refuse it for a field of 10; one more letter makes eleven characters
    // and is refused.
    rs.AppendRow({8, QString(), smiles});
    EXPECT_EQ(rs.RecordCount(), 8);
    EXPECT_THROW(rs.AppendRow({9, QString(), smiles + QStringLiteral("x")}), db::Error);
    EXPECT_EQ(rs.RecordCount(), 8);
    // The sort on id DESC is still in force, so this is the appended row 8. It counts as
    // Unchanged, and a refused value must not mark it as modified.
    rs.MoveFirst();
    EXPECT_THROW(rs.SetValue(QStringLiteral("amount"), QStringLiteral("much")), db::Error);
    EXPECT_EQ(rs.Status(), db::Recordset::RowStatus::Unchanged);

    db::Recordset fromQuery;
    queried(fromQuery);
    EXPECT_FALSE(fromQuery.InMemory());
    EXPECT_THROW(fromQuery.AppendRow({8}), db::Error);
    db::Recordset twice;
    // Field names are looked up without regard to case, so "a" and "A" would be one name for two
    // fields.
    EXPECT_THROW(twice.OpenInMemory({{QStringLiteral("a")}, {QStringLiteral("A")}}), db::Error);
    // The field list is valid here, so it is the lock type that is refused.
    EXPECT_THROW(twice.OpenInMemory({{QStringLiteral("a")}}, db::Recordset::LockOptimistic), db::Error);
}

TEST_P(MemoryRecordsetTest, RowsAppendedLaterFollowTheFilterAndSortInForce) {
    db::Recordset rs;
    inMemory(rs);
    rs.SetFilter(QStringLiteral("amount > 10"));
    // An amount of 1 falls outside the filter: the row is stored but not listed, and turns up
    // again in the count of 9 once the filter is cleared.
    rs.AppendRow({7, QStringLiteral("小"), QStringLiteral("X"), 1});
    rs.AppendRow({8, QStringLiteral("大"), QStringLiteral("D"), 50});
    EXPECT_EQ(ids(rs), QStringList({"1", "3", "4", "8"}));
    rs.SetSort(QStringLiteral("amount"));
    // Lands by its value and not at the end: 10.5, 11, 12.5, 50, 100 are ids 4, 9, 1, 8, 3.
    rs.AppendRow({9, QStringLiteral("中"), QStringLiteral("Z"), 11});
    EXPECT_EQ(ids(rs), QStringList({"4", "9", "1", "8", "3"}));
    // A requery keeps the rows, the filter and the sort, and goes to the first row.
    rs.MoveLast();
    rs.Requery();
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(ids(rs), QStringList({"4", "9", "1", "8", "3"}));
    rs.SetFilter(QString());
    EXPECT_EQ(rs.RecordCount(), 9);
}

TEST_P(MemoryRecordsetTest, ChangesStayInMemory) {
    db::Recordset rs;
    inMemory(rs);
    // The discount list of the registration windows: opened empty, rows added, first row current.
    db::Recordset discounts;
    discounts.OpenInMemory({{QStringLiteral("zk"), QMetaType::QString, 3}});
    // From 100 down to 20 in steps of 5 makes 17 rows. The number is stored as text, and "100"
    // just fits the field's length of 3.
    for (int zk = 100; zk >= 20; zk -= 5) {
        discounts.AddNew();
        discounts.SetValue(QStringLiteral("zk"), zk);
        discounts.Update();
    }
    // Accepts the added rows, which is why the first one reads Unchanged afterwards and not New.
    discounts.UpdateBatch();
    discounts.MoveFirst();
    EXPECT_EQ(discounts.RecordCount(), 17);
    EXPECT_EQ(discounts.Text(QStringLiteral("zk")), QStringLiteral("100"));
    EXPECT_EQ(discounts.Status(), db::Recordset::RowStatus::Unchanged);

    // Edits, additions and deletions are kept until UpdateBatch accepts them or CancelBatch takes them back.
    rs.MoveFirst();
    rs.SetValue(QStringLiteral("name"), QStringLiteral("张三改"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("id"), 7);
    // AddNew made the new last row current, and Find only looks onward from there, so row 3 would
    // be missed.
    rs.MoveFirst();
    ASSERT_TRUE(rs.Find(QStringLiteral("id = 3")));
    rs.Delete();
    // Six rows, one added and one deleted. CancelBatch then has to undo three kinds of change: the
    // edit, the new row and the deletion.
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.CancelBatch();
    EXPECT_EQ(ids(rs), QStringList({"1", "2", "3", "4", "5", "6"}));
    rs.MoveFirst();
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("张三"));

    rs.SetValue(QStringLiteral("name"), QStringLiteral("张三改"));
    ASSERT_TRUE(rs.Find(QStringLiteral("id = 3")));
    rs.Delete();
    rs.AddNew();
    rs.SetValue(QStringLiteral("id"), 7);
    // The new row is still being edited, with no Update before it; the batch takes it in as well.
    rs.UpdateBatch();
    rs.CancelBatch(); // nothing left to take back
    EXPECT_EQ(ids(rs), QStringList({"1", "2", "4", "5", "6", "7"}));
    rs.MoveFirst();
    EXPECT_EQ(rs.Text(QStringLiteral("name")), QStringLiteral("张三改"));
    EXPECT_EQ(rs.Status(), db::Recordset::RowStatus::Unchanged);

    // Read-only: appended rows only.
    db::Recordset readOnly;
    inMemory(readOnly, db::Recordset::LockReadOnly);
    EXPECT_THROW(readOnly.AddNew(), db::Error);
    // Refused for the lock type alone, as no change is pending.
    EXPECT_THROW(readOnly.UpdateBatch(), db::Error);
    EXPECT_EQ(readOnly.RecordCount(), 6);
}

// A save places its marked rows through the index: each value lands where Find from the first row lands,
// whatever the list's filter and sort.
TEST_P(MemoryRecordsetTest, TheIndexPlacesEachValueWhereFindPlacesIt) {
    // The type of a probe matters: a number is compared as a number, a text with the cell's text.
    // So 10.5 finds row 4, but "10.50" finds nothing.
    const struct {
        const char* field;
        QVariant value;
        int expected; // the id of the row found; 0: none; -1: the first row holding a number
    } probes[] = {
        {"py", QStringLiteral("ZS"), 1},
        {"py", QStringLiteral("zs"), 1},  // A-Z as a-z
        {"py", QStringLiteral("ZSF"), 2}, // a stored "zsf"
        {"py", QStringLiteral("ZS "), 0}, // blanks are kept
        {"py", QStringLiteral(" ZS"), 0},
        {"py", QVariant(), 5}, // Null finds Null
        {"name", QStringLiteral("张三"), 1},
        {"name", QStringLiteral("张三丰"), 2},
        {"note", QStringLiteral("vip"), 1}, // the first of two
        {"note", QStringLiteral(""), 4},
        {"note", QVariant(), 2},
        {"id", 3, 3}, // a number as a number
        {"id", 3.0, 3},
        {"id", QStringLiteral("3"), 3}, // a text as the cell reads as text
        {"id", QStringLiteral("03"), 0},
        {"id", QStringLiteral("3.0"), 0},
        {"id", 7, 0},
        {"amount", 8, 2},
        {"amount", 10.5, 4},
        {"amount", QStringLiteral("10.50"), 0},
        {"amount", -3, 6},
        {"amount", true, 0},          // 1
        {"amount", std::nan(""), -1}, // equals any number, as in a filter
        {"py", QStringLiteral("WW"), 4},
    };
    // every: each row is in the list, so each probe finds its row or none.
    const auto check = [&](db::Recordset& rs, bool every) {
        // Find is the measure and the index must agree with it. The written id is a second check,
        // so that both being wrong in the same way is noticed too.
        for (const auto& p : probes) {
            const QString field = QString::fromLatin1(p.field);
            SCOPED_TRACE(p.field + (" " + p.value.toString().toStdString()));
            // Built for each probe, after the caller has set the sort and filter, because the
            // positions it gives are those of the list as it then stands.
            const db::RowIndex index(rs, field);
            rs.MoveFirst();
            const bool found = rs.Find(db::Filter::equals(field, p.value));
            const int at = index.Position(p.value);
            // Position gives 0 for no match, whereas a missed Find leaves the set at Eof with a
            // negative AbsolutePosition; hence the mapping to 0.
            EXPECT_EQ(at, found ? rs.AbsolutePosition() : 0);
            if (at > 0) {
                rs.SetAbsolutePosition(at);
                // Skipped for the NaN probe, whose row depends on which number comes first in the
                // current order.
                if (p.expected >= 0) EXPECT_EQ(rs.Value(QStringLiteral("id")).toInt(), p.expected);
                EXPECT_TRUE(index.Holds(at, p.value));
            } else if (every) {
                EXPECT_EQ(p.expected, 0);
            }
        }
    };
    for (const bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "in memory" : "queried");
        db::Recordset rs;
        memory ? inMemory(rs) : queried(rs);
        check(rs, true);
        // Under a sort the first row in its order is found; under a filter, rows outside it are not.
        rs.SetSort(QStringLiteral("amount DESC"));
        // The order is now 3, 1, 4, 2, 6, 5: VIP is at position 2 and the Null note of row 2 at
        // position 4. Position 1 holds O'Neil, and position 7 is past the last row, where Holds
        // answers false instead of throwing.
        const db::RowIndex sorted(rs, QStringLiteral("note"));
        EXPECT_EQ(sorted.Position(QStringLiteral("VIP")), 2);
        EXPECT_EQ(sorted.Position(QVariant()), 4);
        EXPECT_FALSE(sorted.Holds(1, QStringLiteral("VIP")));
        EXPECT_FALSE(sorted.Holds(7, QStringLiteral("VIP")));
        check(rs, true);
        // Takes out row 3 with its 100 and row 5 with its Null amount, so probes for those rows
        // may now find nothing; hence false for every.
        rs.SetFilter(QStringLiteral("amount < 100"));
        check(rs, false);
        // Asked as Find is asked: a NUL in a text and a field the list lacks are refused the same way.
        const db::RowIndex index(rs, QStringLiteral("py"));
        EXPECT_THROW(index.Position(QStringLiteral("Z") + QChar(0)), db::Error);
        EXPECT_THROW(db::RowIndex(rs, QStringLiteral("missing")), db::Error);
    }
}

// Only the letters A-Z are taken as a-z, as filters and the engines' text conditions take them.
TEST(RowIndex, FoldsOnlyTheLettersAToZ) {
    db::Recordset rs;
    rs.OpenInMemory({{QStringLiteral("k"), QMetaType::QString, 20}});
    for (const char* k : {"Straße", "STRASSE", "Ä", "ä", "ＡＢ", "ab"})
        rs.AppendRow({QString::fromUtf8(k)});
    const db::RowIndex index(rs, QStringLiteral("k"));
    // The numbers are positions in the order appended, 0 for none. "STRAßE" finds row 1 and not
    // "STRASSE", since ß is not spelled out as SS; Ä and ä stay apart, and so do the full-width
    // letters.
    const std::pair<const char*, int> probes[] = {{"STRAßE", 1}, {"strasse", 2}, {"Ä", 3},   {"ä", 4},
                                                  {"ａｂ", 0},   {"AB", 6},      {"ＡＢ", 5}};
    for (const auto& [value, at] : probes) {
        EXPECT_EQ(index.Position(QString::fromUtf8(value)), at) << value;
        rs.MoveFirst();
        EXPECT_EQ(rs.Find(db::Filter::equals(QStringLiteral("k"), QString::fromUtf8(value))), at > 0)
            << value;
    }
}

// A NaN held equals every number, as in a filter: a number after it is found there.
TEST(RowIndex, ANaNHeldEqualsEveryNumberAsInAFilter) {
    db::Recordset rs;
    rs.OpenInMemory({{QStringLiteral("v"), QMetaType::Double}});
    // The NaN stands before the 2 on purpose: looking up 2.0 must give position 2, the NaN, and
    // not position 3 where 2 is stored. 3.0 is stored nowhere and still gives 2, while 1.0 is met
    // first at position 1.
    for (const double v : {1.0, std::nan(""), 2.0})
        rs.AppendRow({v});
    const db::RowIndex index(rs, QStringLiteral("v"));
    for (const double v : {1.0, 2.0, 3.0}) {
        rs.MoveFirst();
        ASSERT_TRUE(rs.Find(db::Filter::equals(QStringLiteral("v"), v))) << v;
        EXPECT_EQ(index.Position(v), rs.AbsolutePosition()) << v;
    }
}

// The TEST_P cases need a parameter to run with; the plain RowIndex tests take none and use sets
// in memory alone.
CHECK_ON_ENGINES(MemoryRecordsetTest);

} // namespace
