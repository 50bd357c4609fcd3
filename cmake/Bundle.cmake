# Lays out an application bundle (Name.app/Contents/{MacOS,Resources}, PkgInfo,
# Info.plist) around an executable target, and installs the executable at the same
# place in the installed bundle (stripped by `cmake --install --strip` and the package)
# unless NO_INSTALL is given (bundles that only the build uses).
# The rest of the bundle is installed as a folder (src/app).
#
#   shv_bundle(TARGET tgt NAME "Shelvana Menu" CREATOR ShvM
#              IDENTIFIER org.shelvana.ShelvanaMenu DIR <folder holding the .app>)
function(shv_bundle)
  cmake_parse_arguments(B "NO_INSTALL" "TARGET;NAME;CREATOR;IDENTIFIER;DIR;EXTRA_PLIST" "" ${ARGN})
  set(contents "${B_DIR}/${B_NAME}.app/Contents")
  set_target_properties(${B_TARGET} PROPERTIES
    OUTPUT_NAME "${B_NAME}"
    RUNTIME_OUTPUT_DIRECTORY "${contents}/MacOS")
  # The loader binds every symbol of the program, and of the libraries it loads (bound
  # at once too), by looking through the program's libraries in the order they are
  # named, each library that lacks the symbol costing a look. The libraries looked up
  # most are named first, ahead of the program's own objects (where the linker would
  # otherwise drop them as not yet needed): a start then takes a twentieth fewer
  # instructions. A sanitizer's runtime must come first of all; its builds are not timed.
  if(NOT SHV_SANITIZE)
    target_link_options(${B_TARGET} PRIVATE "LINKER:--push-state,--no-as-needed" "$<TARGET_FILE:Qt6::Core>" -l:libc.so.6
                        -l:libstdc++.so.6 "$<TARGET_FILE:Qt6::Gui>" "$<TARGET_FILE:Qt6::Widgets>" "LINKER:--pop-state")
  endif()
  set(SHV_BUNDLE_NAME "${B_NAME}")
  set(SHV_BUNDLE_CREATOR "${B_CREATOR}")
  set(SHV_BUNDLE_IDENTIFIER "${B_IDENTIFIER}")
  set(SHV_BUNDLE_EXTRA "${B_EXTRA_PLIST}")
  # The build number is the version as one number: 1.3.8 is build 138.
  math(EXPR SHV_BUILD_NUMBER
       "${PROJECT_VERSION_MAJOR} * 100 + ${PROJECT_VERSION_MINOR} * 10 + ${PROJECT_VERSION_PATCH}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/Info.plist.in" "${contents}/Info.plist" @ONLY)
  file(WRITE "${contents}/PkgInfo" "APPL${B_CREATOR}")
  file(MAKE_DIRECTORY "${contents}/Resources")
  if(NOT B_NO_INSTALL)
    file(RELATIVE_PATH in_bundle "${PROJECT_BINARY_DIR}" "${contents}/MacOS")
    install(TARGETS ${B_TARGET} DESTINATION "${SHV_INSTALL_BUNDLE_DIR}/${in_bundle}")
  endif()
endfunction()
