// The framework's document: a title, a path name and the file commands.
//
// A document is made and owned by its template (CDocTemplate) and shown by one frame. The
// template calls OnNewDocument for the new-file command and OnOpenDocument for a named file;
// a false answer makes it give the document up. The document handles the save and save-as
// commands; documents of this kind hold no data, so they are never modified and saving writes
// an empty file. A file that cannot be opened or written is reported by the program's own
// document (ReportSaveLoadException): the framework does not know the program's words.
#pragma once

#include <windows.h>

#include <string>

#include "framework/cmd_target.h"
#include "platform/platform.h"

namespace kavo::framework {

class CDocTemplate;
class CFrameWnd;

class CDocument : public CCmdTarget {
 public:
  bool OnCmdMsg(UINT id, bool execute) override;

  // Starts a new, untitled document: no path, not modified.
  virtual bool OnNewDocument();
  // Opens `path` as the document; reads nothing from it. A file that cannot be opened is
  // reported, and the answer is false.
  virtual bool OnOpenDocument(const std::string& path);
  // Writes the document to `path`: this kind of document has no data, so the file is empty. A
  // file that cannot be written is reported, and the answer is false.
  virtual bool OnSaveDocument(const std::string& path);
  // Tells the user that the file of `failure` could not be opened or written.
  virtual void ReportSaveLoadException(const FileError& failure) = 0;
  // The document is never modified, so closing never needs the user's word.
  virtual bool SaveModified() { return true; }

  void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return m_strTitle; }
  // Takes the full path of `path`, titles the document after its file name and, when asked,
  // puts the file at the top of the recent-file list.
  void SetPathName(const std::string& path, bool addToRecent = true);

  CDocTemplate* m_pDocTemplate = nullptr;
  CFrameWnd* m_pFrame = nullptr;  // the one frame that shows the document

 protected:
  void OnFileSave();
  void OnFileSaveAs();
  // Asks for a name when `askForName` (save-as, or a document never saved), then saves.
  bool DoSave(bool askForName);

  std::string m_strTitle;
  std::string m_strPathName;
};

}  // namespace kavo::framework
