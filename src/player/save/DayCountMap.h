#pragma once
// A map from a day key ((year - 2000) * 10000 + month * 100 + day) to a count, kept in insertion
// order as the save file stores it. Lookups are linear: a map holds one entry per day played.
#include <cstdint>
#include <utility>
#include <vector>

namespace arc {

class DayCountMap {
public:
    using Entry = std::pair<int32_t, int32_t>;

    bool Contains(int32_t day) const { return Find(day) != nullptr; }
    // The count of `day`, or null when the day has no entry.
    const int32_t* Find(int32_t day) const {
        for (const Entry& e : entries) {
            if (e.first == day) return &e.second;
        }
        return nullptr;
    }
    // The count of `day`, added as 0 at the end when missing.
    int32_t& operator[](int32_t day) {
        for (Entry& e : entries) {
            if (e.first == day) return e.second;
        }
        entries.emplace_back(day, 0);
        return entries.back().second;
    }
    bool Remove(int32_t day) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == day) {
                entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { entries.clear(); }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries.end(); }
    const std::vector<Entry>& Entries() const { return entries; }

    bool operator==(const DayCountMap&) const = default;

private:
    std::vector<Entry> entries;
};

}  // namespace arc
