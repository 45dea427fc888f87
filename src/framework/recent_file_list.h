// The recent-file list: full paths, most recent first, at most a fixed number of them.
//
// Adding a path that is already there (compared without regard to case) moves it to the top.
// The list is kept as the entries "File1", "File2"... that ReadList and WriteList hand to the
// caller's reader and writer; WriteList writes an empty value for each unused entry, so a
// shorter list leaves nothing stale behind.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kavo::framework {

class CRecentFileList {
 public:
  explicit CRecentFileList(std::size_t size = 4) : m_nSize(size) {}
  void Add(const std::string& path);
  void Remove(std::size_t index);
  const std::vector<std::string>& Files() const { return m_files; }
  // `read` answers an entry's name with its path, empty for none; empty entries are skipped.
  void ReadList(const std::function<std::string(const std::string&)>& read);
  // `write` gets each entry's name and its path, empty for an unused entry.
  void WriteList(const std::function<void(const std::string&, const std::string&)>& write) const;
  // The text of menu entry `index`: "&1 " and the name, shortened to 30 characters.
  std::string MenuText(std::size_t index) const;

 private:
  std::size_t m_nSize;
  std::vector<std::string> m_files;
};

}  // namespace kavo::framework
