# Skin artwork from SVG sources, rendered at build time.
#
#   tl_svg_pictures(OUT_DIR <dir> SOURCES <a.svg> ... OUTPUTS <var>)
#
# Each "name.svg" is drawn at its own pixel size, the size of the design at
# scale 1 (a 240x320 screen), and at twice that size. rsvg-convert renders both
# as RGBA and svgpic splits each into a colour file and its alpha file, giving
# in OUT_DIR:
#   name.png  name_8.png        scale 1: colour, alpha as grey ("_8" mask)
#   name_x2.png  name_x2_8.png  scale 2: the same drawn at twice the size
# which is what the skin's picture loader reads for the picture "name" (the
# "_x2" pair is used as it is on a 480x640 screen, so edges stay sharp) and
# what skinc --zip packs. <var> receives the produced files: list them in the
# DEPENDS of the command or target that uses them, in the same CMakeLists.txt.
find_program(TL_RSVG_CONVERT rsvg-convert REQUIRED)

function(tl_svg_pictures)
  cmake_parse_arguments(S "" "OUT_DIR;OUTPUTS" "SOURCES" ${ARGN})
  if(NOT S_OUT_DIR OR NOT S_OUTPUTS)
    message(FATAL_ERROR "tl_svg_pictures: OUT_DIR and OUTPUTS are required")
  endif()
  # The RGBA renderings stay out of OUT_DIR, which may be packed whole.
  string(MD5 key "${S_OUT_DIR}")
  string(SUBSTRING "${key}" 0 8 key)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/svg_rgba/${key})
  set(produced)
  foreach(svg ${S_SOURCES})
    get_filename_component(svg ${svg} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(name ${svg} NAME_WE)
    set(out ${S_OUT_DIR}/${name})
    add_custom_command(
      OUTPUT ${out}.png ${out}_8.png ${out}_x2.png ${out}_x2_8.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${S_OUT_DIR}
      COMMAND ${TL_RSVG_CONVERT} -z 1 -f png -o ${work}/${name}.png ${svg}
      COMMAND svgpic ${work}/${name}.png ${out}
      COMMAND ${TL_RSVG_CONVERT} -z 2 -f png -o ${work}/${name}_x2.png ${svg}
      COMMAND svgpic ${work}/${name}_x2.png ${out}_x2
      DEPENDS ${svg} svgpic
      COMMENT "Rendering ${name}.svg at scale 1 and 2"
      VERBATIM)
    list(APPEND produced ${out}.png ${out}_8.png ${out}_x2.png ${out}_x2_8.png)
  endforeach()
  set(${S_OUTPUTS} ${produced} PARENT_SCOPE)
endfunction()
