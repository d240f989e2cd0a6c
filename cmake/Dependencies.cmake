find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)

find_path(CSOUND_INCLUDE_DIR csound/csound.h REQUIRED)
find_library(CSOUND_LIBRARY csound64 REQUIRED)
add_library(vranker_csound INTERFACE)
target_include_directories(vranker_csound INTERFACE ${CSOUND_INCLUDE_DIR})
target_link_libraries(vranker_csound INTERFACE ${CSOUND_LIBRARY})

# wxWidgets through wx-config: the engine needs only the base library, the
# windows need the GUI libraries.
find_program(WX_CONFIG wx-config REQUIRED)
function(vranker_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs} OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs} OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
  # The base flags carry -DwxUSE_GUI=0, which would travel from the engine to
  # every window library linking it; the engine sets it for itself instead.
  list(REMOVE_ITEM cflags "-DwxUSE_GUI=0")
  add_library(${name} INTERFACE)
  target_compile_options(${name} INTERFACE ${cflags})
  target_link_options(${name} INTERFACE ${ldflags})
  target_link_libraries(${name} INTERFACE ${ldflags})
endfunction()
vranker_wx_target(vranker_wxbase "base")
if(VRANKER_GUI)
  vranker_wx_target(vranker_wxgui "core,base,adv,aui,html,media,net")
endif()
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# The community test server that the tests start on 127.0.0.1.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

find_package(GTest REQUIRED)
if(VRANKER_BENCH)
  find_package(benchmark REQUIRED)
endif()
