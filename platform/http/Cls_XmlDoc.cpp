/*
 * Turns a reply text into a tree of named nodes, then reads a status part and a table out of it.
 * loadXML must succeed first: Data_Info_Value and Data_Table_Recordset start from the root it
 * finds, and the row and field readers work on the table the latter keeps. The current reply and
 * the kept table share ownership of their trees, so a later loadXML does not free rows still in
 * use. Rows and fields are found by position, status texts by element name.
 */
#include "platform/http/Cls_XmlDoc.h"

#include <QXmlStreamReader>

namespace http {

namespace {
// The service's XML declaration takes the first 39 characters of every reply.
constexpr int DeclarationLength = 39;

QString statusText(const Cls_XmlDoc::Node* back, const QString& name) {
    const Cls_XmlDoc::Node* n = back->child(name);
    // Blanks are trimmed only for this test. The text goes back as received, so " ok" passes here
    // but does not equal "ok" in Data_Info_Value.
    if (!n || !n->hasText || n->text.trimmed().isEmpty())
        throw ReplyError(
            QStringLiteral("外部系统的回复中缺少 %1，请稍后重试；仍不行请与外部系统的管理员联系。")
                .arg(name));
    return n->text;
}
} // namespace

const Cls_XmlDoc::Node* Cls_XmlDoc::Node::child(const QString& n) const {
    for (const auto& c : children)
        if (c->name == n) return c.get();
    return nullptr;
}

Cls_XmlDoc::Cls_XmlDoc() = default;
Cls_XmlDoc::~Cls_XmlDoc() = default;

bool Cls_XmlDoc::loadXML(const QString& vResponseXML) {
    // The kept table and row belong to the last select reply and stay readable after later replies.
    doc_.reset();
    root_ = nullptr;
    // The wrapper gives the parser a single top element even when siblings stand beside "root". A
    // reply of 39 characters or fewer leaves the wrapper empty: it parses, but fails below for
    // lack of "root".
    const QString body =
        QStringLiteral("<xml> ") + vResponseXML.mid(DeclarationLength) + QStringLiteral("</xml>");
    QXmlStreamReader xr(body);
    std::unique_ptr<Node> top;
    std::vector<Node*> stack;
    while (!xr.atEnd()) {
        const auto token = xr.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false; // no DTD and no entity of the peer's is ever read
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<Node>();
            node->name = xr.name().toString();
            Node* raw = node.get();
            if (stack.empty()) {
                top = std::move(node);
            } else {
                Node* parent = stack.back();
                parent->children.push_back(std::move(node));
            }
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty() && !xr.isWhitespace()) {
                Node* n = stack.back();
                // Only the first child node counts: text after an element is not the element's text.
                if (n->children.empty()) {
                    n->text += xr.text();
                    n->hasText = true;
                }
            }
            break;
        default:
            break;
        }
    }
    // The loop also ends on a parse error, so this check keeps a partly built tree from being
    // stored.
    if (xr.hasError() || !top || top->name != u"xml") return false;
    const Node* root = top->child(QStringLiteral("root"));
    if (!root) return false;
    doc_ = std::shared_ptr<Node>(std::move(top));
    root_ = root;
    return true;
}

bool Cls_XmlDoc::Data_Table_Recordset() {
    // The old table goes even when this call then returns false or throws, so rows of an earlier
    // select cannot be taken for the new reply's.
    table_ = nullptr;
    row_ = nullptr;
    tableDoc_.reset();
    if (!root_) return false;
    const Node* back = root_->child(QStringLiteral("back_info"));
    if (!back)
        throw ReplyError(
            QStringLiteral("外部系统的回复中缺少 back_info，请稍后重试；仍不行请与外部系统的管理员联系。"));
    table_ = back->child(QStringLiteral("data_table"));
    if (table_) tableDoc_ = doc_;
    return table_ != nullptr;
}

bool Cls_XmlDoc::Data_Table_Rows(int vIndex) {
    if (!table_) return false;
    if (vIndex < 0) {
        row_ = nullptr;
        return false;
    }
    if (std::size_t(vIndex) >= table_->children.size()) return false;
    row_ = table_->children[std::size_t(vIndex)].get();
    return true;
}

QString Cls_XmlDoc::Data_Table_Rows_Value(int vIndex) const {
    if (!row_ || vIndex < 0 || std::size_t(vIndex) >= row_->children.size()) return QString();
    return row_->children[std::size_t(vIndex)]->text;
}

bool Cls_XmlDoc::Data_Info_Value(QString& vBata_Info, QString& vRow_Count, QString& vError_Info) const {
    vBata_Info.clear();
    vRow_Count.clear();
    vError_Info.clear();
    if (!root_) return false;
    const Node* back = root_->child(QStringLiteral("back_info"));
    if (!back) return false;
    // The status is stored before the next text is looked up, so the caller has it even if that
    // lookup throws. A status other than the two below still returns true, with count and error
    // text empty.
    vBata_Info = statusText(back, QStringLiteral("bata_info"));
    if (vBata_Info == u"ok")
        vRow_Count = statusText(back, QStringLiteral("row_count"));
    else if (vBata_Info == u"error")
        vError_Info = statusText(back, QStringLiteral("error_info"));
    return true;
}

} // namespace http
