#pragma once

#include "controls/frame/Control.h"
#include "controls/frame/StoredOnlyProperties.h"
#include "controls/query/QueryCondition.h"
#include "platform/db/Condition.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace controls {

// The query-condition builder: a caller registers the fields that may be searched (AddItem), the user
// fills rows of field, comparison and value joined by 且/或, and the caller reads the condition
// (YesQueryRelation: SQL with placeholders and bound values) and the readable sentence
// (YesQueryRelationStr). Seven rows, of which the first five can be reached. Raises no events.
// Inner widgets carry their design names with the row after an underscore: "cont_field_0",
// "cont_comp_0", "CONT_VALUE_0", "CONT_NUM_0", "CONT_DATE_0", "Cont_ComA_0" … "Cont_ComG_0",
// "CONT_RELATION_0" (rows 0 to 5), and "Command3", "Text1", "Frame1", "Label1" … "Label4".
class KXQuery : public Control, public StoredOnlyProperties {
    Q_OBJECT
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE setDateFormat)
    Q_PROPERTY(QDate ToDate READ ToDate WRITE setToDate)
    Q_PROPERTY(QVariant LikeChar READ LikeChar WRITE setLikeChar)
    Q_PROPERTY(QString Corporation READ Corporation WRITE setCorporation)
    Q_PROPERTY(QObject* MdiMainName READ MdiMainName WRITE setMdiMainName)

public:
    static constexpr const char* kClassName = "KXQuery";
    static constexpr int kRows = 7;        // rows every procedure walks
    static constexpr int kShownRows = 5;   // rows a user can reach
    static constexpr int kMaxFields = 255; // the field count is one byte
    // The value-list sets, "Cont_ComA" to "Cont_ComG".
    static constexpr int kValueLists = 7;
    // Design size in twips.
    static constexpr int kDesignWidth = 8595;
    static constexpr int kDesignHeight = 5955;

    explicit KXQuery(QWidget* parent = nullptr);

    // Registers one field. FieldName goes into the SQL text and must be a column name for the six
    // condition types: a plain identifier (db::Dialect::isIdentifier) or one qualified by its table
    // ("a.custom_id"); vComboN names the value-list set ("Cont_ComA" … "Cont_ComG") of a "Combo" or
    // "ComboBL" field, and vComboStr holds its items, each ended by ";". Throws controls::Error,
    // registering nothing, for the 256th field (overflow), an unknown set or a field name that is not a
    // column name.
    Q_INVOKABLE void AddItem(const QString& FieldLabel, const QString& FieldName,
                             const QString& FieldType = {}, const QString& vComboN = {},
                             const QString& vComboStr = {});
    // Empties every row, as the 清除 button does; the registered fields stay.
    Q_INVOKABLE void ClearItem();
    // The condition of the filled rows (empty when none is filled), with the readable sentence; dates
    // bound in their stored form whatever DateFormat (query::BuildCondition). Throws db::Error, with a
    // message for the user, for a value that is too long or holds NUL.
    Q_INVOKABLE db::Condition YesQueryRelation() const;
    // The readable sentence as the box under the rows shows it.
    Q_INVOKABLE QString YesQueryRelationStr() const;

    QString DateFormat() const { return dateFormat_; } // YYYY, MM, DD; "YYYY-MM-DD" at first
    void setDateFormat(const QString& value) { dateFormat_ = value; }
    QDate ToDate() const { return toDate_; }        // 30 December 1899 at first
    void setToDate(const QDate& value);             // sets every row's date picker
    QVariant LikeChar() const { return likeChar_; } // "%" at first
    void setLikeChar(const QVariant& value);        // kept as its text

    int FieldCount() const { return int(fields_.size()); }

    // Row controls, for the dialog and for tests.
    QComboBox* cont_field(int row) const;
    QComboBox* cont_comp(int row) const;
    QLineEdit* CONT_VALUE(int row) const;
    QLineEdit* CONT_NUM(int row) const;
    QDateEdit* CONT_DATE(int row) const;
    QComboBox* CONT_RELATION(int row) const; // rows 0 to 5
    // A row's member of a value-list set, by the set's name ("Cont_ComB") or position (0 for A).
    QComboBox* ValueList(const QString& setName, int row) const;
    QComboBox* ValueList(int set, int row) const;
    QPushButton* Command3() const { return Command3_; }
    QPlainTextEdit* Text1() const { return Text1_; }

    void InitProperties() override;
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;

    QSize sizeHint() const override;

private:
    struct RowWidgets {
        QComboBox* field = nullptr;
        QComboBox* comp = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* number = nullptr;
        QDateEdit* date = nullptr;
        std::array<QComboBox*, kValueLists> lists{};
        QComboBox* relation = nullptr; // joins this row to the next; none on the last row
    };

    void buildFace();
    void fieldChosen(int row);
    void emptyRow(int row);
    void RefreshRelationStr(int row);
    QList<query::Row> readRows() const;
    static int setIndex(const QString& setName);

    std::array<RowWidgets, kRows> rows_;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QPushButton* Command3_ = nullptr;
    QPlainTextEdit* Text1_ = nullptr;

    QList<query::Field> fields_;
    QString dateFormat_ = QStringLiteral("YYYY-MM-DD");
    QDate toDate_{1899, 12, 30};
    QString likeChar_ = QStringLiteral("%");
};

} // namespace controls
