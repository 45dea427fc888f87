#include "batch/entry.h"
#include "missing.h"  // bad: no such file beside it or in src/
#include "../../outside.h"  // bad: a file outside src/
#include "platform/report.h"
