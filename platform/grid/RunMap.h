#pragma once

#include <iterator>
#include <map>

namespace grid {

// A per-row value of one column kept as runs: a key starts a run that lasts to the next key; rows before the
// first key have the default V{}. Colouring 100,000 rows of a column is one run, not 100,000 entries.
template <typename V> class RunMap {
public:
    V at(int row) const {
        auto it = runs_.upper_bound(row);
        return it == runs_.begin() ? V{} : std::prev(it)->second;
    }

    // Rows first to last (inclusive) take value.
    void assign(int first, int last, const V& value) {
        if (last < first) return;
        const V after = at(last + 1);
        runs_.erase(runs_.lower_bound(first), runs_.upper_bound(last + 1));
        runs_[first] = value;
        runs_[last + 1] = after;
        normalize();
    }

    // n default rows are inserted before row `at`; later rows move down with their values.
    void insertRows(int at, int n) {
        if (n <= 0) return;
        const V moved = this->at(at);
        std::map<int, V> shifted;
        for (const auto& [k, v] : runs_)
            shifted[k >= at ? k + n : k] = v;
        runs_ = std::move(shifted);
        runs_[at + n] = moved;
        runs_.erase(runs_.lower_bound(at), runs_.lower_bound(at + n));
        runs_[at] = V{};
        normalize();
    }

    // Rows at … at+n-1 go; later rows move up with their values.
    void removeRows(int at, int n) {
        if (n <= 0) return;
        const V after = this->at(at + n);
        std::map<int, V> shifted;
        for (const auto& [k, v] : runs_) {
            if (k < at)
                shifted[k] = v;
            else if (k >= at + n)
                shifted[k - n] = v;
        }
        runs_ = std::move(shifted);
        if (!runs_.count(at)) runs_[at] = after;
        normalize();
    }

    // Forgets every row from `rows` on.
    void truncate(int rows) {
        runs_.erase(runs_.lower_bound(rows), runs_.end());
        runs_[rows] = V{}; // rows added later start plain
        normalize();
    }

    void clear() { runs_.clear(); }
    bool empty() const { return runs_.empty(); }
    int runCount() const { return int(runs_.size()); }

private:
    void normalize() {
        V prev{};
        for (auto it = runs_.begin(); it != runs_.end();) {
            if (it->second == prev)
                it = runs_.erase(it);
            else {
                prev = it->second;
                ++it;
            }
        }
    }

    std::map<int, V> runs_;
};

} // namespace grid
