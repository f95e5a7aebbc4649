// A list of byte strings that tells its control when it changes (combo box items, memo lines).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace forms {

class StringList {
public:
    explicit StringList(std::function<void()> changed) : changed_(std::move(changed)) {}

    int count() const { return static_cast<int>(strings_.size()); }
    const std::string& operator[](int i) const { return strings_.at(static_cast<size_t>(i)); }
    const std::vector<std::string>& strings() const { return strings_; }

    void clear() {
        strings_.clear();
        changed_();
    }
    int add(std::string s) {
        strings_.push_back(std::move(s));
        changed_();
        return count() - 1;
    }
    void assign(std::vector<std::string> strings) {
        strings_ = std::move(strings);
        changed_();
    }
    // The strings joined with a separator (a memo's text joins its lines with CR LF).
    std::string joined(const char* separator) const {
        std::string out;
        for (size_t i = 0; i < strings_.size(); ++i) {
            if (i) out += separator;
            out += strings_[i];
        }
        return out;
    }

private:
    std::vector<std::string> strings_;
    std::function<void()> changed_;
};

}  // namespace forms
