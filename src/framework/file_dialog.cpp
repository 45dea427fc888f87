/*
 * Wraps the two system dialogs behind one call: the kind picks the flags and the function, and
 * `name` carries the suggestion in and the chosen path out.
 */
#include "framework/file_dialog.h"

#include <commdlg.h>

#include "framework/resource_string.h"
#include "framework/standard_ids.h"

namespace kavo::framework {

std::string AskFileName(HWND owner, FileDialog kind, UINT titleId, const std::string& suggestion) {
  const bool save = kind == FileDialog::kSave;
  char name[MAX_PATH] = {};
  // At most MAX_PATH - 1 bytes are copied, so the zeroed last byte still ends the string.
  suggestion.copy(name, sizeof name - 1);
  // The filter is pairs of a description and a pattern, each ended by a NUL byte.
  std::string filter = LoadResourceString(IDS_ALLFILTER);
  filter += '\0';
  filter += "*.*";
  // The list must end in two NULs; the second is the one c_str() adds.
  filter += '\0';
  const std::string title = LoadResourceString(titleId);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrTitle = title.c_str();
  ofn.Flags =
      OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return chosen ? std::string(name) : std::string();
}

}  // namespace kavo::framework
