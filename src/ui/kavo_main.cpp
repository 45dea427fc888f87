// kavom.exe: the application object and the entry point that only starts it.
#include <windows.h>

#include "ui/kavo_app.h"

namespace {

kavo::ui::CKavoApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  return theApp.Run(instance, showCommand);
}
