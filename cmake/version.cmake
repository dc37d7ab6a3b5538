# The kit's version, defined once by project() in the top-level CMakeLists.txt. Programs
# that print it link qhkit_version and include <qhkit/version.h> (QHKIT_VERSION, "1.1.0").
set(QHKIT_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${QHKIT_GENERATED_INCLUDE}/qhkit/version.h @ONLY)
add_library(qhkit_version INTERFACE)
target_include_directories(qhkit_version INTERFACE ${QHKIT_GENERATED_INCLUDE})
