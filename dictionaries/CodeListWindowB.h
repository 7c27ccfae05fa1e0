#pragma once

#include "dictionaries/CodeListWindowA.h"

#include <QMetaObject>
#include <functional>
#include <memory>

namespace services {
class Cls_Grid;
}

namespace dictionaries {

// A code-list window whose grid is edited through the grid controller: the controller lays the grid out and
// keeps its layout rows, appends and numbers the rows added at the end ("+"), opens the editors, marks the
// changed rows ("-") and saves the column layout; the window keeps the list, its fills, filter, query,
// lookup, print, export, save and delete, and drives the controller's two allow flags from its commands.
// Its own writes into the grid never mark a row. "O" and "H" columns, whose editor would be a control of
// the window, are shown read-only.
class CodeListWindowB : public CodeListWindowA {
    Q_OBJECT
public:
    CodeListWindowB(CodeListConfig config, shell::FrameHost* host, const shell::FrameTraits& traits,
                    QWidget* parent = nullptr);
    ~CodeListWindowB() override;

    // The controller of GridData; made by the load.
    services::Cls_Grid* mGrid_Setup() const { return mGrid_Setup_.get(); }
    services::Cls_Grid* Controller() const override { return mGrid_Setup_.get(); }

    // The layout through the controller, read again from the layout rows.
    void GridColShow() override;

protected:
    // The load's layout step (GridClassSetup): the corner pictures, the controller bound to the grid and the
    // settings database, the grid's events forwarded to it, the grid laid out. The allow flags stay off.
    void PrepareGrid() override;
    // The unload, then the controller released; a window whose load stopped before the controller was made
    // reports that it kept no layout.
    void SaveGridLayouts() override;

private:
    void lockControlColumns();

    std::unique_ptr<services::Cls_Grid> mGrid_Setup_;
    QMetaObject::Connection scrollFill_;
    bool released_ = false;
};

} // namespace dictionaries
