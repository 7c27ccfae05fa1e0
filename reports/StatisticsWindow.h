#pragma once

#include "platform/db/Recordset.h"
#include "reports/StatisticsRules.h"
#include "shell/BusinessWindow.h"

#include <QString>
#include <memory>

class QAbstractButton;

namespace controls {
class TreeSelector;
}
namespace services {
class PaneFrame;
}

namespace reports {

class StatisticsBar;

// The frame of the group statistics windows: the class tree beside the pane, the statistics bar in its
// caption, 导出 and 关闭 on the strip, and 确定 reading the range and the client before the window's query.
class StatisticsWindow : public shell::BusinessWindow {
    Q_OBJECT
public:
    StatisticsWindow(const QString& windowName, const QString& caption, const QString& treeClass,
                     shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent);
    ~StatisticsWindow() override;

    controls::TreeSelector* TreItem() const;
    StatisticsBar* Bar() const { return bar_.get(); }
    QAbstractButton* Button(const QString& name) const;
    const StatisticsRules::Range& Range() const { return range_; }
    const QString& ClientCode() const { return client_; }
    db::Recordset* Counts() const { return counts_.get(); }

    void CmdOK_Click();
    virtual void CmdSaveXls_Click() = 0;
    void CmdExit_Click();

protected:
    // The query of the picked range and client.
    virtual void DataOpen() = 0;
    // The strip's 导出 and 关闭, after the window's own controls of the caption.
    void buildStrip();
    // The load's common part: no client, the tree from `treeView`, the default range and the bar.
    void loadBar(const QString& treeView);
    db::Connection& server() const;
    // Tab takes the bar's conditions before the list.
    void conditionsBeforeList();
    void showEvent(QShowEvent* event) override;

    services::PaneFrame* frame_ = nullptr;
    std::unique_ptr<StatisticsBar> bar_;
    std::unique_ptr<db::Recordset> tree_;
    std::unique_ptr<db::Recordset> counts_;
    StatisticsRules::Range range_;
    QString client_;

private:
    bool shown_ = false;
};

} // namespace reports
