# The system libraries, as imported targets named tl::<lib>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
pkg_check_modules(MAD REQUIRED IMPORTED_TARGET mad)
pkg_check_modules(TREMOR REQUIRED IMPORTED_TARGET vorbisidec)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(SDL2 REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)

# libmpcdec and libgsm ship no pkg-config file.
find_path(MPCDEC_INCLUDE_DIR mpc/mpcdec.h REQUIRED)
find_library(MPCDEC_LIBRARY mpcdec REQUIRED)
add_library(tl_mpcdec INTERFACE)
target_include_directories(tl_mpcdec SYSTEM INTERFACE ${MPCDEC_INCLUDE_DIR})
target_link_libraries(tl_mpcdec INTERFACE ${MPCDEC_LIBRARY})

find_path(GSM_INCLUDE_DIR gsm.h PATH_SUFFIXES gsm REQUIRED)
find_library(GSM_LIBRARY gsm REQUIRED)
add_library(tl_gsm INTERFACE)
target_include_directories(tl_gsm SYSTEM INTERFACE ${GSM_INCLUDE_DIR})
target_link_libraries(tl_gsm INTERFACE ${GSM_LIBRARY})

add_library(tl::lame ALIAS PkgConfig::LAME)
add_library(tl::mad ALIAS PkgConfig::MAD)
add_library(tl::tremor ALIAS PkgConfig::TREMOR)
add_library(tl::stb ALIAS PkgConfig::STB)
add_library(tl::mpcdec ALIAS tl_mpcdec)
add_library(tl::gsm ALIAS tl_gsm)
add_library(tl::sdl2 ALIAS SDL2::SDL2)
add_library(tl::freetype ALIAS Freetype::Freetype)
add_library(tl::fontconfig ALIAS Fontconfig::Fontconfig)
