/*
 * Handles the save commands and keeps title and path in step. OnCmdMsg with `execute` false runs
 * nothing and just answers whether the command is handled, which the frame uses to gray menu
 * entries. Both save commands end in DoSave, which settles a name, writes through OnSaveDocument
 * and then adopts the name with SetPathName, so a cancelled or failed save keeps the old path and
 * title.
 */
#include "framework/document.h"

#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/path_name.h"
#include "framework/standard_ids.h"
#include "framework/win_app.h"
#include "platform/win32/full_path.h"

namespace kavo::framework {

bool CDocument::OnCmdMsg(UINT id, bool execute) {
  switch (id) {
    case ID_FILE_SAVE:
      if (execute) OnFileSave();
      return true;
    case ID_FILE_SAVE_AS:
      if (execute) OnFileSaveAs();
      return true;
    default:
      return false;
  }
}

bool CDocument::OnNewDocument() {
  m_strPathName.clear();
  return true;
}

bool CDocument::OnOpenDocument(const std::string& path) {
  try {
    // Constructing the object is the whole test: a FileError thrown here becomes the false answer.
    platform::InputFile file(path);
  } catch (const FileError& failure) {
    ReportSaveLoadException(failure);
    return false;
  }
  return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
  try {
    platform::OutputFile file(path);
    // Closed inside the try, so that a FileError raised by closing would be reported too.
    file.Close();
  } catch (const FileError& failure) {
    ReportSaveLoadException(failure);
    return false;
  }
  return true;
}

void CDocument::SetTitle(const std::string& title) {
  m_strTitle = title;
  if (m_pFrame != nullptr) m_pFrame->OnUpdateFrameTitle();
}

void CDocument::SetPathName(const std::string& path, bool addToRecent) {
  m_strPathName = platform::FullPathOf(path);
  SetTitle(FileNamePart(m_strPathName));
  if (addToRecent && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::OnFileSave() { DoSave(m_strPathName.empty()); }

void CDocument::OnFileSaveAs() { DoSave(true); }

bool CDocument::DoSave(bool askForName) {
  std::string name = m_strPathName;
  if (askForName) {
    // A document never saved has no path, so its title is the suggestion.
    name = AskFileName(MainWindowHandle(), FileDialog::kSave, IDS_SAVEFILE,
                       m_strPathName.empty() ? m_strTitle : m_strPathName);
    if (name.empty()) return false;
  }
  if (!OnSaveDocument(name)) return false;
  SetPathName(name);
  return true;
}

}  // namespace kavo::framework
