#include <string>
# include "app/doc.h"  // bad: batch does not use app
#include <filter/pass.h>  // bad: batch does not use filter
