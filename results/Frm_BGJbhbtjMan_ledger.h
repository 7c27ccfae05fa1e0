#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QPushButton;

namespace results {

class ResultPages;

// "检查结果显示": one examination record, read-only, on the result pages. One instance for the process, made
// on first use; its callers fill it with Set_VSFGDataSource and show it modally. "取消" and Esc hide it;
// it is unloaded (its three grid layouts saved) only with every other window, at logout, close-all or exit.
class Frm_BGJbhbtjMan_ledger : public QDialog {
    Q_OBJECT
public:
    static Frm_BGJbhbtjMan_ledger* Instance();
    ~Frm_BGJbhbtjMan_ledger() override;

    // Loads the order's record into the pages (a number that finds no record, or several, empties them);
    // does not show the window. Always 0.
    int Set_VSFGDataSource(const QString& vTgh_Item_ID, QObject* vFrm_Windows);
    // Shows the window modally; returns when it is hidden.
    void ShowModal();

    ResultPages* Pages() const { return pages_; }
    QPushButton* Command9() const { return Command9_; }
    db::Recordset* Header() const { return header_.get(); }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Frm_BGJbhbtjMan_ledger();

    ResultPages* pages_ = nullptr;
    QWidget* presizer_ = nullptr;
    QWidget* captionBar_ = nullptr;
    QWidget* frame1_ = nullptr;
    QWidget* capIma1_ = nullptr;
    QPushButton* Command9_ = nullptr;
    QPointer<QObject> caller_;
    std::unique_ptr<db::Recordset> header_;
    bool unloaded_ = false;
};

// The viewer filled with the examination of outId (the caller kept by it) and shown modally; returns when
// it is hidden.
void ShowResultViewer(const QString& outId, QObject* caller);
// A test may take the showing over; the previous hook is handed back.
using ResultViewerHook = std::function<void(const QString& outId)>;
ResultViewerHook SetResultViewerHook(ResultViewerHook hook);

} // namespace results
