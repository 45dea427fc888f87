#include "platform/base.h"
#include "ui/view.h"  // bad: framework does not use ui
