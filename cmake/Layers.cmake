# The code is layered, bottom to top (arrows point down only):
#   app -> { audio | skin } -> platform -> host
# The audio engine and the skin engine stand side by side and never include
# each other; tools and tests sit above everything. tests/project/layers reads
# every #include of the product code and fails on one that climbs or crosses.
# Each layer folder holds areas, one folder each (host/core, audio/job, ...).
# An area folder's CMakeLists.txt calls tl_area(tl_<layer>_<area> ...), and the
# layer target tl_<layer> is an interface target linking every area of it.

# tl_area(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(tl_area target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  tl_warnings(${target})
endfunction()

# tl_layer(<layer>): adds every area of the layer and the interface target tl_<layer>.
macro(tl_layer layer)
  add_library(tl_${layer} INTERFACE)
  file(GLOB _tl_areas LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/${layer}/*)
  list(SORT _tl_areas)
  foreach(_area_dir ${_tl_areas})
    if(EXISTS ${_area_dir}/CMakeLists.txt)
      get_filename_component(_area ${_area_dir} NAME)
      add_subdirectory(${_area_dir} ${PROJECT_BINARY_DIR}/${layer}/${_area})
      if(TARGET tl_${layer}_${_area})
        target_link_libraries(tl_${layer} INTERFACE tl_${layer}_${_area})
      endif()
    endif()
  endforeach()
endmacro()
