// What the archive will not keep, gathered while the inputs are collected and told in one
// line per kind: how many, and the first few names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qhpack {

enum class LossKind { kEmptyFolder, kClampedTime, kFollowedLink, kModeBits, kCount };

class LossNotices {
 public:
  static constexpr std::size_t kNamesShown = 3;

  void Add(LossKind kind, const std::string& shownName) {
    Kind& k = kinds_[static_cast<std::size_t>(kind)];
    if (k.names.size() < kNamesShown) k.names.push_back(shownName);
    ++k.count;
  }
  std::size_t Count(LossKind kind) const { return kinds_[static_cast<std::size_t>(kind)].count; }
  // "a, b, c" and ", ..." when there are more.
  std::string Names(LossKind kind) const {
    const Kind& k = kinds_[static_cast<std::size_t>(kind)];
    std::string text;
    for (const std::string& name : k.names) text += (text.empty() ? "" : ", ") + name;
    if (k.count > k.names.size()) text += ", ...";
    return text;
  }

 private:
  struct Kind {
    std::size_t count = 0;
    std::vector<std::string> names;
  };
  Kind kinds_[static_cast<std::size_t>(LossKind::kCount)];
};

}  // namespace qhpack
