// bad: in no layer or program of cmake/layers.cmake
