#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

namespace controls {
class KXTreeView;
}

namespace dictionaries {

// The code a text box keeps besides its text (the area box of the class editor).
QString TagOf(const QObject* box);
void SetTag(QObject* box, const QString& tag);

// The area pop-up of the class editor: the area tree; a click writes the area into the bound target and the
// pop-up stays open for further clicks. It hides when it loses the activation, which ends its modal show.
class Frm_ItemClassShow : public QDialog {
    Q_OBJECT
public:
    // Opens the area list on the server connection.
    explicit Frm_ItemClassShow(QWidget* owner);
    ~Frm_ItemClassShow() override;

    // Binds the target of the picks: with vRol and vCol both 0 a text box (vContName), which takes the name
    // part as its text and the area code as its tag; otherwise a grid (vContName) whose cell (vRol, vCol)
    // takes the code and whose current cell the name part.
    void ShowTree(int vRol, int vCol, QObject* vContName);

    controls::KXTreeView* TreItem() const { return tree_; }
    void TreItem_NodeClick();

    // The name part of a node text "name-py": up to the first "-"; the first character when the text holds
    // no "-" or begins with one.
    static QString NameOrInitial(const QString& nodeText);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    controls::KXTreeView* tree_;
    std::unique_ptr<db::Recordset> rs_;
    int row_ = 0;
    int col_ = 0;
    QPointer<QObject> target_;
    bool bound_ = false;
};

} // namespace dictionaries
