#include "../base.h"
#include "../../app/doc.h"  // bad: platform does not use app
