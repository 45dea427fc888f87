#include "platform/base.h"
#include "filter/pass.h"  // bad: records does not use filter
#include "platform/report.h"  // bad: only platform or app may include it
