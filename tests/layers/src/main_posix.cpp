#include "app/doc.h"
#include "ui/view.h"  // bad: kavom does not use ui
