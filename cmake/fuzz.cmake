# Fuzzing build (option QH_FUZZ, clang only): every library is compiled with coverage
# instrumentation and the sanitizers so the libFuzzer targets in fuzz/ see inside them.
# Included from the top level before any module folder, so the options reach all targets.
set(QH_FUZZ_ACTIVE OFF)
if(QH_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT WIN32)
    set(QH_FUZZ_ACTIVE ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "QH_FUZZ needs clang on a POSIX host; the fuzz targets are left out")
  endif()
endif()
