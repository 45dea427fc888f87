// The framework's frame: the top-level window with the menu, the accelerators and the caption,
// holding one view that fills its client area.
//
// LoadFrame takes the menu, accelerators, icon and title from the resources of one number, lets
// PreCreateWindow change the style and name the window class, registers that class with the
// icon when it is new, and makes the window; the view is made inside WM_CREATE from the
// creation context. Messages go to the OnXxx
// handlers. A command goes along the route view, document, frame, application; a menu entry
// that nobody on the route handles is grayed when its menu opens. The main frame's end ends the
// message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/cmd_target.h"
#include "framework/view.h"

namespace kavo::framework {

// Frame-style bits of the framework in the class-specific low word of the window style: add the
// document's title to the caption, and put it before the application's title.
constexpr DWORD FWS_ADDTOTITLE = 0x8000;
constexpr DWORD FWS_PREFIXTITLE = 0x4000;

class CDocument;

// What the template hands the frame for its creation.
struct CCreateContext {
  CDocument* m_pDocument = nullptr;
  std::function<std::unique_ptr<CView>()> m_newView;
};

class CFrameWnd : public CCmdTarget {
 public:
  HWND m_hWnd = nullptr;

  // Registers the frame's window class with icon `resourceId`, creates the frame with the menu
  // and the accelerators of that number and, inside its WM_CREATE, the view.
  bool LoadFrame(UINT resourceId, DWORD style, CCreateContext* context);
  virtual bool PreCreateWindow(CREATESTRUCTA& cs);
  // Makes the view; -1 when that fails, which ends the creation.
  virtual int OnCreate(LPCREATESTRUCTA cs);

  // Fits the view to the client area.
  void RecalcLayout();
  // The caption: the application's title, with the document's added as the style asks.
  void OnUpdateFrameTitle();
  // Once the document is ready: the view's first update, the caption, and, when asked, the
  // frame shown as the program was started to show it.
  void InitialUpdateFrame(bool makeVisible);
  bool OnCmdMsg(UINT id, bool execute) override;
  CDocument* GetActiveDocument() const { return m_pView ? m_pView->m_pDocument : nullptr; }
  HACCEL GetAccelerators() const { return m_hAccel; }

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void OnSize();
  void OnSetFocus();
  // A command from the menu or an accelerator; false for a control's notification.
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  void OnInitMenuPopup(HMENU popup);
  void OnClose();
  void OnDestroy();

 private:
  static bool RegisterFrameClass(const char* name, UINT resourceId);
  static LRESULT CALLBACK StaticWindowProc(HWND, UINT, WPARAM, LPARAM);

  std::unique_ptr<CView> m_pView;
  CCreateContext* m_pContext = nullptr;  // only during the creation
  HACCEL m_hAccel = nullptr;
  std::string m_strTitle;              // the window title: the first of the template's strings
  std::string m_strRecentPlaceholder;  // the menu text standing for an empty recent-file list
};

}  // namespace kavo::framework
