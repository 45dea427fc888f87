#include "platform/base.h"
#include "win32/own.h"
#include <unistd.h>
#include "report.h"
