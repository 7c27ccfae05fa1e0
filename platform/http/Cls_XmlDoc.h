#pragma once

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace http {

// A reply the client cannot read as the service's status part (a missing status, row count or error text).
class ReplyError : public std::runtime_error {
public:
    explicit ReplyError(const QString& what) : std::runtime_error(what.toStdString()), Description(what) {}
    QString Description;
};

// The reply parser. A reply is the service's XML declaration (skipped) and a "root" element; it is read
// without any DTD or entity, and only elements and their first text count.
class Cls_XmlDoc {
public:
    Cls_XmlDoc();
    ~Cls_XmlDoc();

    // Parses a reply text; false when it is not well-formed or has no "root".
    bool loadXML(const QString& vResponseXML);
    // Keeps the "data_table" of the reply's status part; false when there is none. Throws ReplyError when
    // the reply has no status part.
    bool Data_Table_Recordset();
    // Makes row vIndex of the kept table current; false (current row unchanged) past the end, false with no
    // current row for a negative index.
    bool Data_Table_Rows(int vIndex);
    // Text of field vIndex of the current row; empty without a row, past the last field, or for an empty
    // field.
    QString Data_Table_Rows_Value(int vIndex) const;
    // Reads status, row count and error text; false when the reply has no status part. Throws ReplyError
    // when a text the status calls for is missing.
    bool Data_Info_Value(QString& vBata_Info, QString& vRow_Count, QString& vError_Info) const;

    struct Node {
        QString name;
        QString text; // the first child node's text ("" when the first child is an element or absent)
        bool hasText = false;
        std::vector<std::unique_ptr<Node>> children;
        const Node* child(const QString& name) const;
    };

private:
    std::shared_ptr<Node> doc_;
    std::shared_ptr<Node> tableDoc_; // the reply the kept table belongs to
    const Node* root_ = nullptr;
    const Node* table_ = nullptr;
    const Node* row_ = nullptr;
};

} // namespace http
