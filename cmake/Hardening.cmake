# The distribution's hardening for every program and library of the build: the
# flags dpkg-buildflags gives a Debian package with every hardening feature on, or,
# without dpkg-buildflags, the set it gives on Debian 12: fortified functions, the
# stack protector, format checks, and a read-only relocation table bound at start;
# there the compiler makes position-independent programs by default, which the
# fixed set asks for. The optimisation, debugging and file-prefix flags
# dpkg-buildflags also gives are left to the build type. The code is compiled as
# position-independent already, as Qt asks of the programs that use it.
option(SHV_HARDENING "Build with the distribution's hardening flags" ON)

function(shv_hardening_flags out_compile out_link)
  find_program(SHV_DPKG_BUILDFLAGS dpkg-buildflags)
  mark_as_advanced(SHV_DPKG_BUILDFLAGS)
  if(SHV_DPKG_BUILDFLAGS)
    set(taken "")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${SHV_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        set(taken "")
        break()
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(g|O)|^-f(file|debug|macro)-prefix-map=")
      set(${kind} ${flags})
      list(APPEND taken ${flags})
    endforeach()
    if(taken)
      set(${out_compile} ${CPPFLAGS} ${CXXFLAGS} PARENT_SCOPE)
      set(${out_link} ${LDFLAGS} PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out_compile} -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security PARENT_SCOPE)
  set(${out_link} $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie> -Wl,-z,relro -Wl,-z,now PARENT_SCOPE)
endfunction()

if(SHV_HARDENING)
  shv_hardening_flags(SHV_HARDENING_COMPILE SHV_HARDENING_LINK)
  message(STATUS "Hardening: ${SHV_HARDENING_COMPILE} ${SHV_HARDENING_LINK}")
  foreach(flag ${SHV_HARDENING_COMPILE})
    # Fortified functions need the optimiser; an unoptimised build would only warn.
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
    else()
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(${SHV_HARDENING_LINK})
endif()
