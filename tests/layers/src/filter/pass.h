#include "text/field.h"
  #include "app/doc.h"  // bad: filter does not use app
