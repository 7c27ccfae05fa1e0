#pragma once

#include "results/CheckSaveRules.h"

#include <QAbstractListModel>
#include <QListView>
#include <QString>
#include <vector>

namespace results {

// The rows of a check list: a name, its code and whether it is ticked, kept together so that a name never
// drifts away from its code. The name is shown with a check box; the code rides along unseen.
class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The code of a row, for views and tests.
    static constexpr int CodeRole = Qt::UserRole;

    explicit CheckListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Read-only: the boxes show the ticks and take no click.
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool ReadOnly() const { return readOnly_; }

    int Count() const { return int(rows_.size()); }
    const CheckSaveRules::Entry& At(int row) const { return rows_.at(size_t(row)); }
    void SetTicked(int row, bool ticked);
    void Clear();
    // key: the stored row the entry was read from, if any.
    void Append(const QString& name, const QString& code, bool ticked, const QVariant& key = {});
    // The row of a listed code, -1 when none.
    int RowOfCode(const QString& code) const;
    // Ticks the row that holds the code, or appends the entry ticked; returns the row and whether it was
    // appended.
    std::pair<int, bool> TickOrAppend(const QString& name, const QString& code);
    const std::vector<CheckSaveRules::Entry>& Entries() const { return rows_; }

private:
    std::vector<CheckSaveRules::Entry> rows_;
    bool readOnly_ = false;
};

// A check list on its own model: the diagnoses of a department or of the chief examination, the hazards of
// the inquiry. The row a command ticks or appends becomes the current one.
class CheckList : public QListView {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr, bool readOnly = false);

    CheckListModel* Model() const { return model_; }
    int Count() const { return model_->Count(); }
    QString Name(int row) const { return model_->At(row).name; }
    QString Code(int row) const { return model_->At(row).code; }
    bool Ticked(int row) const { return model_->At(row).ticked; }
    void SetTicked(int row, bool ticked) { model_->SetTicked(row, ticked); }
    void Clear() { model_->Clear(); }
    void Append(const QString& name, const QString& code, bool ticked, const QVariant& key = {}) {
        model_->Append(name, code, ticked, key);
    }
    // A listed code is ticked again and becomes the current row; a new one is appended ticked. True when
    // it was appended.
    bool TickOrAppend(const QString& name, const QString& code);
    const std::vector<CheckSaveRules::Entry>& Entries() const { return model_->Entries(); }
    QStringList Names() const;
    QStringList Codes() const;

private:
    CheckListModel* model_;
};

} // namespace results
