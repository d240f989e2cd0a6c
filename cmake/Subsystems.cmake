# Collects a subsystem's sources: each folder adds its files without touching
# any list here. RECURSE takes the subfolders too (the engine's effects).
function(vranker_sources out dir)
  cmake_parse_arguments(S "RECURSE" "" "" ${ARGN})
  if(S_RECURSE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One static library per subsystem folder (its direct sources only; a core/
# subfolder is a library of its own); a folder without sources yet gives an
# interface library, so its dependants link the same way either way.
function(vranker_library name dir)
  vranker_sources(srcs ${dir})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${dir})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dir})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
