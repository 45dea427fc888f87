// The common file dialogs of the open and save-as commands.
#pragma once

#include <windows.h>

#include <string>

namespace kavo::framework {

enum class FileDialog { kOpen, kSave };

// Asks for a file name with the system's dialog captioned with string `titleId`, starting from
// `suggestion`. The document type names no filter of its own, so only "all files" is offered;
// opening wants a file that exists, saving asks before it overwrites one. Returns the chosen
// full path, or an empty string when the user cancels.
std::string AskFileName(HWND owner, FileDialog kind, UINT titleId, const std::string& suggestion);

}  // namespace kavo::framework
