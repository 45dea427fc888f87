#include "framework/recent_file_list.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "framework/path_name.h"

namespace kavo::framework {

void CRecentFileList::Add(const std::string& path) {
  // Only the first copy goes: a list edited by hand to hold a path twice keeps the other.
  const auto same = std::find_if(m_files.begin(), m_files.end(), [&path](const std::string& file) {
    return lstrcmpiA(file.c_str(), path.c_str()) == 0;
  });
  if (same != m_files.end()) m_files.erase(same);
  m_files.insert(m_files.begin(), path);
  if (m_files.size() > m_nSize) m_files.resize(m_nSize);
}

void CRecentFileList::Remove(std::size_t index) {
  if (index < m_files.size()) m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(index));
}

void CRecentFileList::ReadList(const std::function<std::string(const std::string&)>& read) {
  m_files.clear();
  for (std::size_t n = 1; n <= m_nSize; ++n) {
    std::string path = read("File" + std::to_string(n));
    if (!path.empty()) m_files.push_back(std::move(path));
  }
}

void CRecentFileList::WriteList(
    const std::function<void(const std::string&, const std::string&)>& write) const {
  for (std::size_t n = 1; n <= m_nSize; ++n) {
    write("File" + std::to_string(n), n <= m_files.size() ? m_files[n - 1] : std::string());
  }
}

std::string CRecentFileList::MenuText(std::size_t index) const {
  std::string name = m_files[index];
  if (name.size() > 30) {
    // The folders give way first: the root, "...", and the file's own name.
    const std::string file = FileNamePart(name);
    const std::size_t root = name.find('\\');
    std::string shortened =
        root != std::string::npos ? name.substr(0, root + 1) + "...\\" + file : file;
    name = shortened.size() <= 30 ? shortened : file;
  }
  std::string text(1, '&');
  text += std::to_string(index + 1);
  text += ' ';
  for (const char c : name) {
    if (c == '&') text += '&';  // a literal ampersand, not a mnemonic
    text += c;
  }
  return text;
}

}  // namespace kavo::framework
