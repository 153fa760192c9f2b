# The one-definition check. Two classes of one name in different files (once a pixel struct and the UI's graphic,
# both `bl::Image`) compile and link cleanly, and then the program calls through the wrong type's vtable. Only a
# link that sees every file's types at once can tell, so:
#   BUSLINE_ODR_CHECK (the asan preset): the target `odr_check`, part of the default build, configures and builds a
#     nested folder `odr-check` with BUSLINE_ODR_LINK; the build fails when the check does.
#   BUSLINE_ODR_LINK: every library is compiled to LTO bytecode only (-O0, no machine code: about a third of a
#     sanitizer compile) and all of them are merged whole by a relocatable LTO link with -Werror=odr, which
#     generates no code either (seconds).

if(BUSLINE_ODR_LINK)
  get_property(libraries GLOBAL PROPERTY BUSLINE_LIBRARIES)
  set(archives)
  foreach(library IN LISTS libraries)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  add_custom_command(
    OUTPUT odr-link.o
    COMMAND ${CMAKE_CXX_COMPILER} -r -flinker-output=rel -flto=auto -Wodr -Werror=odr -o odr-link.o
            -Wl,--whole-archive ${archives} -Wl,--no-whole-archive
    DEPENDS ${libraries}
    COMMENT "One-definition check: every library merged with -Werror=odr"
    VERBATIM)
  add_custom_target(busline_odr_link DEPENDS odr-link.o)
else()
  add_custom_target(odr_check ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}/odr-check
            -DCXX=${CMAKE_CXX_COMPILER} -DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -P ${PROJECT_SOURCE_DIR}/cmake/RunOdrCheck.cmake
    USES_TERMINAL
    COMMENT "One-definition check (nested build in odr-check)"
    VERBATIM)
endif()
