/*
 * Fills a pop-up tree with the areas read from the database and writes the clicked one back to a
 * place the caller names. The constructor needs an open server connection and loads the tree once;
 * ShowTree then sets the destination, which each node click reads. A box receives the name as text
 * and the code through SetTag, from where TagOf reads it back; a grid receives both as cell texts.
 * A filled destination does not close the pop-up: losing the activation does.
 */
#include "dictionaries/Frm_ItemClassShow.h"

#include "shell/Guard.h"

#include "controls/frame/ControlFactory.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/TextCut.h"
#include "platform/ui/Twips.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"

#include <QEvent>
#include <QLineEdit>

namespace dictionaries {

namespace {
using ui::px;
const char* const kTagProperty = "Tag";
} // namespace

// A null box and a box never tagged both give an empty string.
QString TagOf(const QObject* box) {
    return box ? box->property(kTagProperty).toString() : QString();
}

void SetTag(QObject* box, const QString& tag) {
    if (box) box->setProperty(kTagProperty, tag);
}

Frm_ItemClassShow::Frm_ItemClassShow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Frm_ItemClassShow"));
    setWindowTitle(QStringLiteral("选择区域"));
    setWindowIcon(QIcon(QStringLiteral(":/shell/BZIco.png")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    controls::TalmiroTreeView::DllRegisterServer();
    tree_ = controls::ControlFactory::Create<controls::KXTreeView>(
        QStringLiteral("TalmiroTreeView.KXTreeView"), this,
        {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
         {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
         {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
         {QStringLiteral("LabelCaption"), QStringLiteral("选择区域(F4)")},
         {QStringLiteral("ShowQuery"), true}});
    tree_->setObjectName(QStringLiteral("TreItem"));
    connect(tree_, &controls::TreeSelector::NodeClick, this, &Frm_ItemClassShow::TreItem_NodeClick);
    resize(px(4680), px(7080));

    db::Connection* cn = shell::App().CnServer.get();
    if (!cn || !cn->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."), objectName());
    rs_ = std::make_unique<db::Recordset>();
    // COALESCE keeps a null py from turning the whole joined name null; such a row reads as the
    // name followed by a bare dash.
    rs_->Open(*cn,
              QStringLiteral("SELECT office_sort_id AS item_id, office_sort_name || '-' || COALESCE(py, '') "
                             "AS item_name, office_sort_top_id AS item_type, py, wb FROM fz_pb_office_sort "
                             "ORDER BY office_sort_top_id, office_sort_id"));
    tree_->setDataSource(rs_.get());
    if (rs_->RecordCount() > 0) {
        rs_->MoveFirst();
        tree_->SelectedItem(rs_->Text(QStringLiteral("item_id")).trimmed());
        tree_->NodesSelectedExpanded(true);
    }
}

Frm_ItemClassShow::~Frm_ItemClassShow() = default;

// Row 0 with column 0 means vContName is a box; any other pair is the grid cell that takes the
// code.
void Frm_ItemClassShow::ShowTree(int vRol, int vCol, QObject* vContName) {
    row_ = vRol;
    col_ = vCol;
    target_ = vContName;
    bound_ = vContName != nullptr;
}

// Cuts at the first dash, so "ABC-x" gives "ABC". With no dash, or one in front, only the first
// character is left: "ABC" gives "A".
QString Frm_ItemClassShow::NameOrInitial(const QString& nodeText) {
    const int dash = nodeText.indexOf(u'-');
    if (dash <= 0) return ui::LeftChars(nodeText, 1);
    return nodeText.left(dash);
}

void Frm_ItemClassShow::TreItem_NodeClick() {
    // The click comes from the child tree, so deletion is deferred until its signal has returned.
    if (!bound_ || !target_) {
        hide();
        deleteLater();
        return;
    }
    shell::Guarded(this, QStringLiteral("错误！"), [&] {
        const QString code = tree_->ItemIdValue();
        const QString name = NameOrInitial(tree_->ItemNameValue());
        if (row_ == 0 && col_ == 0) {
            if (auto* box = qobject_cast<QLineEdit*>(target_))
                box->setText(name);
            else
                target_->setProperty("text", name);
            // Set after the text, so a textChanged handler on the box still sees the previous
            // code.
            SetTag(target_, code);
        } else if (auto* grid = qobject_cast<grid::FlexGrid*>(target_)) {
            grid->SetTextMatrix(row_, col_, code);
            // The name goes to the grid's current cell, which may differ from the code's cell.
            grid->SetTextMatrix(grid->Row(), grid->Col(), name);
        }
    });
}

bool Frm_ItemClassShow::event(QEvent* e) {
    // Losing the activation hides the pop-up, which also ends its modal show.
    if (e->type() == QEvent::WindowDeactivate && isVisible()) hide();
    return QDialog::event(e);
}

void Frm_ItemClassShow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The floor of 750 twips keeps the tree's width from collapsing in a tiny window.
    const int w = width() <= px(750) ? px(750) : width();
    const int h = height() <= px(750) ? px(750) : height();
    tree_->setGeometry(tree_->x(), tree_->y(), w - 2 * tree_->x(), h);
}

} // namespace dictionaries
