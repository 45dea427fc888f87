#include "app/doc.h"
#include "framework/window.h"
#include "../main_posix.cpp"  // bad: ui does not use kavom
