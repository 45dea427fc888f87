# The layers of src/, each a folder and a library (kavo_<folder>), with the layers it uses
# directly. The link (CMakeLists.txt) gives each library exactly these; the include check
# (check_includes.cmake) lets a folder include these and whatever they use in turn. Nothing
# calls up: a lower layer builds and tests without those above it.
#
#   app       the document and the run sequence
#   filter    the pass over a drawing;  batch  the rewriting of a batch file
#   records   how records come and go: the record stream, line ends, byte sources and sinks
#   text      what a record holds: fields, reading and writing numbers
#   platform  files, reports and the code page, one back end per system
#   framework the window framework's stand-in (Windows only), on the platform alone
set(kavo_uses_platform "")
set(kavo_uses_records platform)
set(kavo_uses_text platform)
set(kavo_uses_filter records text)
set(kavo_uses_batch records text)
set(kavo_uses_app filter batch)
set(kavo_uses_framework platform)

# The program's layers, lowest first (framework is built only for Windows, in its own folder).
set(kavo_layer_names platform records text filter batch app)

# kavo_layers_below(LAYER VAR): every layer that LAYER uses, directly or through another.
function(kavo_layers_below layer var)
  set(below "")
  set(pending ${kavo_uses_${layer}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST below)
      list(APPEND below ${next})
      list(APPEND pending ${kavo_uses_${next}})
    endif()
  endwhile()
  set(${var} ${below} PARENT_SCOPE)
endfunction()
