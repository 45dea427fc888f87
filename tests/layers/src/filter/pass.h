#include "text/field.h"
  #include "app/doc.h"  // bad: filter does not use app
#include <cstring>
#include <clocale>  // bad: a system header the core may not include
#include <unistd.h>  // bad: a system header the core may not include
#include <emmintrin.h>  // bad: only records/line_ends_sse2.cpp may include it
#include "text/digits.h"  // bad: only text may include it
