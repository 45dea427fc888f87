#include "platform/base.h"
#include "filter/pass.h"  // bad: records does not use filter
