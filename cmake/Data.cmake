# Copies data/ beside the executables on every build.
add_custom_target(vranker_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VRANKER_BIN_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${VRANKER_BIN_DIR}
  COMMENT "Copying data folders beside the executables")
