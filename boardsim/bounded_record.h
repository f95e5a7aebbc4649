// A record of what the simulated board received, for tests to read back. It keeps the latest
// kRecordedAtMost items: once full, each new item takes the place of the oldest, so a board that
// runs for days keeps a bounded amount however much it is asked. The bound lies far above what
// one test sends; a test that needs older items clears the record at the step it looks at.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace boardsim {

constexpr size_t kRecordedAtMost = 16384;

template <typename T>
class BoundedRecord {
public:
    void add(T item) {
        if (items_.size() < kRecordedAtMost) {
            items_.push_back(std::move(item));
            return;
        }
        items_[oldest_] = std::move(item);
        oldest_ = (oldest_ + 1) % kRecordedAtMost;
    }

    // Oldest first.
    std::vector<T> items() const {
        std::vector<T> inOrder(items_.begin() + static_cast<std::ptrdiff_t>(oldest_), items_.end());
        inOrder.insert(inOrder.end(), items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(oldest_));
        return inOrder;
    }

    template <typename Predicate>
    size_t count(Predicate predicate) const {
        return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), predicate));
    }

    void clear() {
        items_.clear();
        oldest_ = 0;
    }

private:
    std::vector<T> items_;
    size_t oldest_ = 0;  // once full: where the oldest item is, and the next one goes
};

}  // namespace boardsim
