# AddressSanitizer and UBSan for every program and library of the build, for a build
# of its own (scripts/test with SHV_SANITIZE=1 makes one in ./build-asan). Undefined
# behaviour stops the program, so a report fails the test that met it. The
# distribution's hardening is left out: fortified functions would go round the
# sanitizers' own checks of the same calls.
option(SHV_SANITIZE "Build with AddressSanitizer and UBSan" OFF)

if(SHV_SANITIZE)
  if(SHV_HARDENING)
    message(FATAL_ERROR "SHV_SANITIZE needs SHV_HARDENING=OFF: fortified functions bypass AddressSanitizer")
  endif()
  set(SHV_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  message(STATUS "Sanitizers: ${SHV_SANITIZE_FLAGS}")
  add_compile_options(${SHV_SANITIZE_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
