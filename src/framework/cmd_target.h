// Anything that commands (menu entries, accelerators) are routed to.
//
// A target that handles command `id` returns true; with `execute` false it only says whether
// it would, and the frame enables or grays the command's menu entry from that answer. A target
// passes on what it does not handle by calling its base class.
#pragma once

#include <windows.h>

namespace kavo::framework {

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  virtual bool OnCmdMsg(UINT /*id*/, bool /*execute*/) { return false; }
};

}  // namespace kavo::framework
