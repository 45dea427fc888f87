#include <emmintrin.h>

#include <cstring>
