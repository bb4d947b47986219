#pragma once
// A vector whose indexed access is checked: an index outside 0 .. count - 1
// is a broken invariant of the caller and ends the process through the fatal
// error report.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace skinner {

[[noreturn]] void report_bad_collection_index();

template <typename T>
class VBCollection {
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    T& operator[](std::ptrdiff_t pos) { return items_[checked(pos)]; }
    const T& operator[](std::ptrdiff_t pos) const { return items_[checked(pos)]; }
    T& back() { return (*this)[static_cast<std::ptrdiff_t>(items_.size()) - 1]; }

    void push_back(T item) { items_.push_back(std::move(item)); }
    void clear() { items_.clear(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::size_t checked(std::ptrdiff_t pos) const {
        if (pos < 0 || static_cast<std::size_t>(pos) >= items_.size())
            report_bad_collection_index();
        return static_cast<std::size_t>(pos);
    }

    std::vector<T> items_;
};

}  // namespace skinner
