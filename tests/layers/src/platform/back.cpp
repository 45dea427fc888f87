#include "platform/base.h"
#include "win32/own.h"
