// Resource numbers of the Windows program, shared by kavo.rc and the code. The commands and
// the framework's strings have the framework's standard numbers (framework/standard_ids.h).
#pragma once

#include "framework/standard_ids.h"

// Dialogs.
#define IDD_VERSION 100    // the version-information dialog
#define IDD_KAVO_FORM 101  // the form of the view

// The main frame: menu, accelerators, application icon, document strings.
#define IDR_MAINFRAME 128
#define IDR_KAVOTYPE 129  // the document icon
