# Sources whose string literals hold Japanese text: written in UTF-8, compiled to the
# programs' code page 932. clang has no such option; its builds (the fuzzers) keep UTF-8.
function(qh_cp932_sources)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                                PROPERTIES COMPILE_OPTIONS "-fexec-charset=CP932")
  endif()
endfunction()
