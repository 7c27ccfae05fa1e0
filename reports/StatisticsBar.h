#pragma once

#include "platform/db/Recordset.h"
#include "services/ListFrame.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class QDateEdit;
class QPushButton;
class QWidget;

namespace controls {
class KXComboBoxGridA;
class TreeSelector;
} // namespace controls
namespace db {
class Connection;
}
namespace services {
class CaptionBar;
class LookupComboBox;
} // namespace services
namespace xlsx {
class SheetTemplate;
}

namespace reports {

// The caption bar every group statistics window shares: the two date pickers, the client box over the
// client list and 确定(&Q). Enter in a picker moves on to the next control.
class StatisticsBar {
public:
    StatisticsBar(services::CaptionBar* bar, QWidget* window);
    ~StatisticsBar();

    QDateEdit* DTPicker1() const { return dates_.from; }
    QDateEdit* DTPicker2() const { return dates_.to; }
    controls::KXComboBoxGridA* TxtItemId() const { return box_; }
    QPushButton* CmdOK() const { return ok_; }
    // Where the window's own controls may start on the bar (twips).
    int NextLeft() const { return nextLeft_; }

    // The client list into the box; the pickers at the load defaults of the server date.
    void Load(db::Connection& cn, const QDate& serverDate);
    db::Recordset* ClientList() const { return clients_.get(); }

private:
    services::DateRange dates_;
    controls::KXComboBoxGridA* box_;
    QPushButton* ok_;
    std::unique_ptr<db::Recordset> clients_;
    services::LookupComboBox* lookup_ = nullptr;
    int nextLeft_ = 0;
};

// The tree beside a statistics list: its rows read, the first row's node selected and opened.
std::unique_ptr<db::Recordset> LoadTree(db::Connection& cn, controls::TreeSelector* tree, QWidget* window,
                                        const QString& view);

// The template of that name in the excel模板 folder of the program folder, else beside the program.
QString TemplatePath(const QString& file);
// 导出 into the template of that name: "模板文件不存在" when it is missing; else the template is read,
// filled by `fill` and saved as a copy of its own named with the time (the template is only read), which
// opens, or a message names it when nothing opens it. A failure shows "错误！".
void ExportCopy(QWidget* window, const QString& file, const std::function<void(xlsx::SheetTemplate&)>& fill);

} // namespace reports
