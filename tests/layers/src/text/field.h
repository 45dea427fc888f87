#include "../platform/base.h"
#include "../app/doc.h"  // bad: text does not use app
#include "digits.h"
