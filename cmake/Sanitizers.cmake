if(TL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TL_FUZZ)
  # Instrument everything for coverage-guided fuzzing; the fuzz targets add -fsanitize=fuzzer.
  # UBSan findings must stop the fuzzer like a crash, or they only scroll past.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
