# The layers of src/ and the programs on them, with the layers each uses directly: the one list.
# A layer is the folder src/<layer>/ and the library kavo_<layer>. From this list alone come
# the link of every layer's library and of the programs (kavo_link_uses), each library's link
# check (kavo_<layer>_check, CMakeLists.txt) and the include check (check_includes.cmake).
# A new layer also needs its add_library (CMakeLists.txt) and its test program
# (tests/CMakeLists.txt). Nothing calls up: a layer builds and tests without those above it.
#
#   platform   files, reports and the code page, one back end per system
#   records    how records come and go: the record stream, line ends, byte sources and sinks
#   text       what a record holds: fields, reading and writing numbers
#   filter     the pass over a drawing;  batch  the rewriting of a batch file
#   app        the document and the run sequence
#   framework  the window framework's stand-in (Windows only), on the platform alone
#   ui         the Windows program's own windows and document (Windows only)
set(kavo_uses_platform "")
set(kavo_uses_records platform)
set(kavo_uses_text platform)
set(kavo_uses_filter records text)
set(kavo_uses_batch records text)
set(kavo_uses_app filter batch)
set(kavo_uses_framework platform)
set(kavo_uses_ui framework app)

# The layers, lowest first, and those built for Windows alone.
set(kavo_layer_names platform records text filter batch app framework ui)
set(kavo_windows_layers framework ui)

# The core: the layers that work on bytes alone. They include no system header but those of
# the C++ standard library listed here; the streams, locales, files, threads, clocks and the C
# library's I/O, strtod and ctype are left out, as they reach the system or its locale.
set(kavo_core_layers records text filter batch app)
set(kavo_core_system_headers
    algorithm any array bit bitset cassert cerrno cfloat charconv cinttypes climits cmath compare
    concepts cstddef cstdint cstring deque exception functional initializer_list iterator limits
    list map memory new numbers numeric optional ranges ratio set span stdexcept string
    string_view system_error tuple type_traits typeinfo unordered_map unordered_set utility
    variant vector version)

# Headers kept to a few: kavo_only_<header> names the layers, programs or files (under src/)
# that may include the header, a file of src/ or a system one; no other may. A system header
# listed here is allowed in the core to those alone.
set(kavo_only_text/digits.h text)
# The error report is the application's to give; the layers below it throw.
set(kavo_only_platform/report.h platform app)
# The line-end search's SSE2 variant alone uses the processor's own instructions (AVX2 too,
# where the native program finds it).
set(kavo_only_emmintrin.h records/line_ends_sse2.cpp)
set(kavo_only_immintrin.h records/line_ends_sse2.cpp)

# The programs, each the target kavom of its system, with its files under src/ (checked by the
# include check as the program's own) and the layers it uses: the POSIX program and kavom.exe.
set(kavo_program_names kavom kavom.exe)
set(kavo_files_kavom main_posix.cpp)
set(kavo_uses_kavom app)
set(kavo_files_kavom.exe ui/kavo_main.cpp ui/kavo.rc)
set(kavo_uses_kavom.exe ui)

# kavo_link_uses(TARGET NAME): links TARGET with the libraries of the layers that the layer or
# program NAME uses, publicly for a library (its users need them too).
function(kavo_link_uses target name)
  list(TRANSFORM kavo_uses_${name} PREPEND kavo_ OUTPUT_VARIABLE uses)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE ${uses})
  else()
    target_link_libraries(${target} PUBLIC ${uses})
  endif()
endfunction()

# kavo_layers_below(NAME VAR): every layer that the layer or program NAME uses, directly or
# through another.
function(kavo_layers_below name var)
  set(below "")
  set(pending ${kavo_uses_${name}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST below)
      list(APPEND below ${next})
      list(APPEND pending ${kavo_uses_${next}})
    endif()
  endwhile()
  set(${var} ${below} PARENT_SCOPE)
endfunction()
